// Writes the demo music: compose_demo_music <file>.
#include "data/music/demo_music.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compose_demo_music <file>\n");
        return 2;
    }
    const std::vector<uint8_t> music = kestravo::music::ComposeDemoMusic();
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(music.data(), 1, music.size(), file) == music.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "compose_demo_music: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
