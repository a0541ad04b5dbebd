#!/usr/bin/env bash
# Shows where each shared contract (lib/contracts) is spelled in code: every literal below must be in
# lib/contracts alone. Comments do not count, nor tests, benchmarks and the screenshot tool, which
# write raw files on purpose. Prints one line per literal; exits 1 when one is spelled elsewhere.
set -uo pipefail
cd "$(dirname "$0")/.."

literals=(
  # SBWIN.INI: file, sections, keys
  '"SBWIN.INI"' '"AWE32"' '"UserBank"' '"General"' '"Synthesizer"' '"DRAM"' '"Effects Type"'
  '"Type Variations"' '"Audio"' '"JackConnect"' '"MidiIn"' '"SBKEdit"' '"WAVEdit"' '"Mixer"' 'User%02d'
  # emulations
  '"GM"' '"GS"' '"MT"' '"USER"' '"General Sound"' '"MT-32"'
  # window messages
  '6024' '6025' ' 963'
  # MIDI status bytes
  '0x90' '0xA0' '0xB0' '0xD0' '0xE0' '0xF7' '0xF8'
  # RIFF chunk ids
  '"RIFF"' '"LIST"' '"sfbk"' '"INFO"' '"sdta"' '"pdta"' '"ifil"' '"isng"' '"INAM"' '"smpl"' '"snam"'
  '"phdr"' '"pbag"' '"pmod"' '"pgen"' '"inst"' '"ibag"' '"imod"' '"igen"' '"shdr"' '"fmt "'
)

# The same characters meaning something else, file by file.
unrelated=(
  'app/core/startup/app_files.cpp "General"'     # a section of WIN.INI, not of SBWIN.INI
  'app/ui/main/menu_layout.cpp "General Sound"'  # the Emulation menu's own item texts
  'app/ui/about/about_markup.cpp 0xE0'           # a UTF-8 lead byte
)

failed=0
for literal in "${literals[@]}"; do
  # File names of the lines that hold the literal before any comment.
  files=$(git grep -n -F -e "$literal" -- '*.cpp' '*.h' ':!tests' ':!bench' ':!app/tools' |
    awk -v lit="$literal" '{
      file = $0; sub(/:.*/, "", file)
      code = $0; sub(/^[^:]*:[0-9]*:/, "", code)
      sub(/\/\/.*/, "", code)
      if (code ~ /^[ \t]*(\/\*|\*)/) next
      if (index(code, lit) > 0) print file
    }' | sort -u)
  others=""
  for file in $(grep -v '^lib/contracts/' <<<"$files"); do
    [[ " ${unrelated[*]} " == *" $file $literal "* ]] || others+="$file "
  done
  printf '%-20s %s\n' "$literal" "$(tr '\n' ' ' <<<"$files")"
  if [ -n "$others" ]; then
    echo "  spelled outside lib/contracts: $others"
    failed=1
  fi
done
exit $failed
