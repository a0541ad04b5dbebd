#include "app/export/song_render/song_render.h"

#include "app/export/song_render/offline_card.h"
#include "platform/file_replace.h"
#include "platform/midi/midi_file_player.h"
#include "platform/midi/playable_smf.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sndfile.h>
#include <thread>

namespace kestravo {

namespace {

// Beyond six the threads' meetings at every event cost more than the voices they share bring.
constexpr int kMaxCores = 6;
constexpr size_t kTailPiece = 4096;
// After the song: until every voice has ended and the effects' tails are below the last bit.
constexpr float kSilence = 1.0f / 65536.0f;
constexpr double kLongestTailSeconds = 30.0;
constexpr size_t kLargestSong = size_t{64} << 20;

std::string Listed(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += "\n" + entry;
    }
    return text;
}

std::string UserBankText(const RecordedUserBank& bank) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", bank.bank);
    return std::string("User bank ") + number + " - " + bank.file;
}

bool WantsFlac(const std::string& outFile) {
    std::string tail = outFile.size() >= 5 ? outFile.substr(outFile.size() - 5) : "";
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".flac";
}

int CoresFor(int asked) {
    if (asked > 0) {
        return asked;
    }
    const auto present = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(present, 1, kMaxCores);
}

// The song's events go to the card millisecond by millisecond of song time; the card renders the
// frames up to the end of each millisecond, as its own blocks of 64 frames.
class SoundWriter {
public:
    SoundWriter(SNDFILE* file, OfflineCard& card) : file_(file), card_(card), rate_(card.SampleRate()) {}

    bool RenderUntil(double seconds) {
        const auto until = static_cast<int64_t>(std::llround(seconds * rate_));
        while (frames_ < until) {
            const auto count = static_cast<size_t>(std::min<int64_t>(until - frames_, kChunk));
            if (!RenderFrames(count)) {
                return false;
            }
        }
        return true;
    }
    // Until the last voice and the effects' tails have faded, in pieces of a tenth of a second at
    // most: each piece the engine renders is a meeting of its threads.
    bool RenderTail() {
        const auto longest = static_cast<int64_t>(kLongestTailSeconds * rate_);
        for (int64_t tail = 0; tail < longest; tail += kTailPiece) {
            if (!RenderFrames(kTailPiece)) {
                return false;
            }
            if (card_.ActiveVoices() == 0 && loudest_ < kSilence) {
                break;
            }
        }
        return true;
    }
    double Seconds() const { return static_cast<double>(frames_) / rate_; }

private:
    static constexpr size_t kChunk = 8192;

    bool RenderFrames(size_t count) {
        left_.assign(count, 0.0f);
        right_.assign(count, 0.0f);
        card_.Render(left_, right_);
        interleaved_.resize(count * 2);
        loudest_ = 0;
        for (size_t i = 0; i < count; ++i) {
            interleaved_[2 * i] = Sample16(left_[i]);
            interleaved_[2 * i + 1] = Sample16(right_[i]);
            loudest_ = std::max({loudest_, std::fabs(left_[i]), std::fabs(right_[i])});
        }
        frames_ += static_cast<int64_t>(count);
        return sf_writef_short(file_, interleaved_.data(), static_cast<sf_count_t>(count)) ==
               static_cast<sf_count_t>(count);
    }
    // As the card's recorder writes its sound into a 16-bit WAV file (libsndfile, clipping on): the
    // value scaled by 32768 and rounded down. Done here, so that WAV and FLAC files hold the same.
    static int16_t Sample16(float value) {
        const double scaled = std::floor(static_cast<double>(value) * 32768.0);
        return static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
    }

    SNDFILE* file_;
    OfflineCard& card_;
    double rate_;
    int64_t frames_ = 0;
    float loudest_ = 0;
    std::vector<float> left_, right_;
    std::vector<int16_t> interleaved_;
};

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

std::string RenderSpeedText(const SongRenderReport& report) {
    const auto whole = static_cast<int>(report.songSeconds);
    char text[160];
    std::snprintf(text, sizeof text, "Rendered %d:%02d of sound in %.1f s, %.1f times as fast as it plays.",
                  whole / 60, whole % 60, report.renderSeconds,
                  report.renderSeconds > 0 ? report.songSeconds / report.renderSeconds : 0.0);
    return text;
}

// Everything a render needs, gathered on the caller's thread; its Run touches nothing else.
class SongRenderJob {
public:
    SongRenderJob(std::vector<uint8_t> song, std::unique_ptr<platform::FileReplacement> replacement,
                  std::unique_ptr<OfflineCard> card, SongRenderRequest request, SongRenderReport report,
                  std::chrono::steady_clock::time_point started)
        : song_(std::move(song)), replacement_(std::move(replacement)), card_(std::move(card)),
          request_(std::move(request)), report_(std::move(report)), started_(started) {}

    SongRenderReport Run(RenderProgress* progress);

private:
    // The song's length in milliseconds, played through once without sound.
    int64_t SongMilliseconds() const {
        platform::midi::MidiFilePlayer player(song_, [](uint32_t) {});
        int64_t milliseconds = 1;
        while (player.PlayBlock()) {
            ++milliseconds;
        }
        return milliseconds;
    }

    std::vector<uint8_t> song_;
    std::unique_ptr<platform::FileReplacement> replacement_;
    std::unique_ptr<OfflineCard> card_;
    SongRenderRequest request_;
    SongRenderReport report_;
    std::chrono::steady_clock::time_point started_;
};

SongRenderReport SongRenderJob::Run(RenderProgress* progress) {
    SongRenderReport report = std::move(report_);
    OfflineCard& card = *card_;
    card.Ready();
    const int64_t length = progress != nullptr ? SongMilliseconds() : 0;
    const auto cancelled = [progress] { return progress != nullptr && progress->cancel.load(); };

    SF_INFO format{};
    format.samplerate = static_cast<int>(card.SampleRate());
    format.channels = 2;
    format.format = (WantsFlac(request_.outFile) ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, SndfileCloser> file(
        sf_open_fd(replacement_->Descriptor(), SFM_WRITE, &format, 0));
    bool ok = file != nullptr;
    if (ok) {
        SoundWriter writer(file.get(), card);
        std::vector<uint32_t> due;
        platform::midi::MidiFilePlayer player(song_, [&due](uint32_t message) { due.push_back(message); });
        // The sound between two events is rendered in one piece: the card's engine then renders many
        // blocks at once (across its threads), and every event still comes in at its millisecond.
        for (int64_t milliseconds = 0; ok; ++milliseconds) {
            const bool playing = player.PlayBlock();
            if (!due.empty()) {
                ok = writer.RenderUntil(static_cast<double>(milliseconds) / 1000.0);
                for (const uint32_t message : due) {
                    card.Send(message);
                }
                due.clear();
            }
            if (!playing) {
                ok = ok && writer.RenderUntil(static_cast<double>(milliseconds + 1) / 1000.0);
                break;
            }
            if (progress != nullptr && milliseconds % 100 == 0) {
                progress->done =
                    std::min(1.0, static_cast<double>(milliseconds) / static_cast<double>(length));
                if (cancelled()) {
                    break;
                }
            }
        }
        ok = ok && !cancelled() && writer.RenderTail();
        report.songSeconds = writer.Seconds();
        file.reset(); // completes the header before the file takes its place
    }
    report.cancelled = cancelled();
    ok = ok && !report.cancelled && replacement_->Commit();
    replacement_.reset(); // a file not committed is removed here
    report.renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    report.written = ok;
    if (report.cancelled) {
        report.message = "The render was cancelled: " + request_.outFile + " was not written.";
    } else if (!ok) {
        report.message = "The file " + request_.outFile + " could not be written !";
    } else if (!report.leftOut.empty()) {
        report.message = "The song was rendered without these entries and banks, whose files are missing or "
                         "which the card refused:" +
                         Listed(report.leftOut);
    }
    return report;
}

void SongRenderJobEnd::operator()(SongRenderJob* job) const {
    delete job;
}

SongRender::SongRender(WaveConversion& waves, int cpuCores) : waves_(waves), cpuCores_(cpuCores) {}
SongRenderJobPtr SongRender::Begin(const SongRenderRequest& request, SongRenderReport& report) {
    report = {};
    const auto songHost = platform::ResolveDosPath(request.songFile);
    const auto bytes = songHost ? platform::ReadRegularFile(*songHost, kLargestSong) : std::nullopt;
    auto song = bytes ? platform::midi::PlayableSmf(std::vector<uint8_t>(bytes->begin(), bytes->end()))
                      : std::nullopt;
    if (!song) {
        report.message = "The song " + request.songFile + " is no MIDI file that can be played !";
        return nullptr;
    }
    const auto outHost = platform::HostPathForWrite(request.outFile);
    auto replacement = outHost ? platform::FileReplacement::Begin(*outHost) : nullptr;
    if (replacement == nullptr) {
        report.message = "The file " + request.outFile + " could not be written !";
        return nullptr;
    }

    const auto started = std::chrono::steady_clock::now();
    auto card = std::make_unique<OfflineCard>(CoresFor(cpuCores_));
    if (!card->Ok()) {
        report.message = "The card's synthesizer could not be started, so nothing was rendered !";
        return nullptr;
    }
    for (const RecordedUserBank& bank : request.userBanks) {
        if (!card->LoadBank(bank.bank, bank.file)) {
            report.leftOut.push_back(UserBankText(bank));
        }
    }
    for (const std::string& entry : request.entries) {
        if (!card->LoadEntry(entry, waves_)) {
            report.leftOut.push_back(entry);
        }
    }
    card->SetEffectTypes(request.reverbType, request.chorusType);
    return SongRenderJobPtr(new SongRenderJob(std::move(*song), std::move(replacement), std::move(card),
                                              request, report, started));
}

SongRenderReport SongRender::Run(SongRenderJob& job, RenderProgress* progress) {
    return job.Run(progress);
}

SongRenderReport SongRender::Render(const SongRenderRequest& request) {
    SongRenderReport report;
    const SongRenderJobPtr job = Begin(request, report);
    return job ? job->Run(nullptr) : report;
}

} // namespace kestravo
