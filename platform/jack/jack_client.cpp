#include "platform/jack_client.h"

#include "platform/sound_log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(500);
constexpr size_t kMaxEventsPerPeriod = 1024; // more in one period are dropped
// How long a join or leave waits for libjack's own threads to settle (see Settle below). Only a
// fault makes it that long; the leave goes on after it all the same.
constexpr auto kSettleLimit = std::chrono::seconds(5);

// libjack keeps process-wide state: the first open after a server stopped frees every client of the
// process still on it, and a close after that frees it twice. So the platform's clients join and
// leave one at a time, and when one finds its server gone, all of them leave before anyone opens
// again (they all talk to the one server JACK_DEFAULT_SERVER names).
std::mutex& JoinAndLeaveLock() {
    static std::mutex lock;
    return lock;
}

// libjack ends a client's threads with an asynchronous pthread_cancel in jack_client_close. Its
// notification thread takes a lock of the whole process (libjack's synchro table lock) while it
// handles "a client came" or "a client went"; cancelled there, it leaves that lock taken for good,
// and every later jack_client_close and jack_client_open of the process blocks on it forever. So a
// client is closed only while its notification thread is idle: after the platform's own clients
// have handled the news of each join and leave (their registration callbacks count it), and, once
// the server is gone, after that thread has read the server's last words and ended. Callbacks
// therefore take no lock of ours either: they only touch atomics.
template <class Condition>
void Settle(Condition done) {
    const auto end = std::chrono::steady_clock::now() + kSettleLimit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Never JACK's autostart: a client that finds no server fails at once.
jack_client_t* OpenWithoutStartingAServer(const std::string& name) {
    QuietJackMessages();
    jack_status_t status{};
    return jack_client_open(name.c_str(), JackNoStartServer, &status);
}

std::string ShortPortName(jack_port_t* port) {
    const char* name = jack_port_short_name(port);
    return name != nullptr ? name : "";
}

} // namespace

std::string JackServerName() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name != nullptr && *name != '\0' ? name : "default";
}

struct JackClient::Live {
    JackClientSpec spec;
    JackProcess process;
    JackStateChange change;
    JackPrepare prepare;

    mutable std::mutex mutex; // guards state and stopping
    std::condition_variable wake;
    JackState state;
    bool stopping = false;
    std::atomic<bool> lost{false};
    std::atomic<bool> ready{false}; // the ports are made: the process thread may use them
    // libjack's notification thread of this client, known once it told of the server's end (0
    // before). It may tell more than once (the server's last message, then the end of its socket).
    std::atomic<pid_t> notifier{0};
    bool ChannelEnded() const {
        const pid_t tid = notifier.load();
        struct stat task{};
        return tid != 0 && ::stat(("/proc/self/task/" + std::to_string(tid)).c_str(), &task) != 0;
    }
    // Clients' comings and goings this client's notification thread has finished handling.
    std::atomic<uint64_t> notices{0};

    // Only the supervising thread (and the constructor and destructor around it) write these.
    std::atomic<jack_client_t*> client{nullptr};
    std::vector<jack_port_t*> outputs;
    jack_port_t* midi = nullptr;
    // The process thread's: filled in each period, sized once.
    std::vector<float*> buffers;
    std::array<JackMidiEvent, kMaxEventsPerPeriod> events{};
    std::thread thread;

    // Every client of the platform, under JoinAndLeaveLock(). Never destroyed: a client held by
    // another library's static object (the card's) leaves it while the process exits, after this
    // library's own statics are gone.
    static std::vector<Live*>& All() {
        static auto* all = new std::vector<Live*>;
        return *all;
    }

    static int Process(jack_nframes_t frames, void* self);
    static void Shutdown(void* self);
    static void InfoShutdown(jack_status_t, const char*, void* self) { Shutdown(self); }
    static void Registration(const char*, int, void* self) { static_cast<Live*>(self)->notices.fetch_add(1); }

    // What the other clients of the platform on the server have handled so far, under
    // JoinAndLeaveLock(); WaitForNews then waits until each has handled `count` more.
    using Notices = std::vector<std::pair<Live*, uint64_t>>;
    static Notices OthersOnTheServer(const Live* except);
    static void WaitForNews(const Notices& before, uint64_t count);

    // On the server now: ports made, active, connected. False when no server answers.
    bool Join(bool tell);
    void Leave();
    void LeaveLocked();
    void Supervise();
    void Tell(const JackState& next, bool tell) {
        {
            std::lock_guard lock(mutex);
            state = next;
        }
        if (tell && change) {
            change(next);
        }
    }
};

int JackClient::Live::Process(jack_nframes_t frames, void* self) {
    auto* live = static_cast<Live*>(self);
    if (!live->ready) {
        return 0; // its ports are still being made
    }
    for (size_t i = 0; i < live->outputs.size(); ++i) {
        live->buffers[i] = static_cast<float*>(jack_port_get_buffer(live->outputs[i], frames));
    }
    size_t count = 0;
    if (live->midi != nullptr) {
        void* buffer = jack_port_get_buffer(live->midi, frames);
        const uint32_t events = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < events && count < live->events.size(); ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0 && event.size > 0) {
                live->events[count++] = {event.time, std::span<const uint8_t>(event.buffer, event.size)};
            }
        }
    }
    live->process(JackPeriod{frames, live->buffers, std::span<const JackMidiEvent>(live->events.data(), count)});
    return 0;
}

// libjack calls it from the notification thread when that reads the server's end, and from the
// process thread when that finds the server gone: each gets one of the two shutdown callbacks.
void JackClient::Live::Shutdown(void* self) {
    auto* live = static_cast<Live*>(self);
    const bool processThread = pthread_equal(pthread_self(), jack_client_thread_id(live->client)) != 0;
    live->lost = true;
    live->wake.notify_all();
    if (!processThread) {
        live->notifier = static_cast<pid_t>(::gettid());
    }
}

JackClient::Live::Notices JackClient::Live::OthersOnTheServer(const Live* except) {
    Notices others;
    for (Live* each : All()) {
        if (each != except && each->client != nullptr && !each->lost) {
            others.emplace_back(each, each->notices.load());
        }
    }
    return others;
}

void JackClient::Live::WaitForNews(const Notices& before, uint64_t count) {
    Settle([&] {
        return std::all_of(before.begin(), before.end(), [&](const auto& other) {
            return other.first->lost || other.first->notices.load() >= other.second + count;
        });
    });
}

bool JackClient::Live::Join(bool tell) {
    std::unique_lock joining(JoinAndLeaveLock());
    const Notices others = OthersOnTheServer(this);
    jack_client_t* made = OpenWithoutStartingAServer(spec.name);
    if (made == nullptr) {
        return false;
    }
    // The others hear of this one coming; none may be closed while it handles that.
    WaitForNews(others, 1);
    lost = false;
    notifier = 0;
    client = made;
    outputs.clear();
    midi = nullptr;
    JackState next;
    next.connected = true;
    next.server = JackServerName();
    next.client = jack_get_client_name(client);
    next.sampleRate = jack_get_sample_rate(client);
    // The owner learns the rate before the first period asks for sound at it.
    if (prepare) {
        prepare(next.sampleRate);
    }
    jack_set_process_callback(client, &Live::Process, this);
    jack_on_info_shutdown(client, &Live::InfoShutdown, this);
    jack_on_shutdown(client, &Live::Shutdown, this);
    jack_set_client_registration_callback(client, &Live::Registration, this);
    // Active before its ports exist: whoever sees a port may play into it at once.
    if (jack_activate(client) != 0) {
        LeaveLocked();
        return false;
    }
    for (const std::string& name : spec.audioOutputs) {
        jack_port_t* port = jack_port_register(client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (port == nullptr) {
            LeaveLocked();
            return false;
        }
        outputs.push_back(port);
    }
    if (!spec.midiInput.empty()) {
        midi = jack_port_register(client, spec.midiInput.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (midi == nullptr) {
            LeaveLocked();
            return false;
        }
    }
    buffers.assign(outputs.size(), nullptr);
    ready = true;
    if (spec.connectOutputs && !outputs.empty()) {
        const char** playback =
            jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
        size_t count = 0;
        while (playback != nullptr && playback[count] != nullptr) {
            ++count;
        }
        next.noPlaybackPorts = count == 0;
        for (size_t i = 0; i < outputs.size() && count > 0; ++i) {
            const char* target = playback[std::min(i, count - 1)];
            const int result = jack_connect(client, jack_port_name(outputs[i]), target);
            if (result == 0 || result == EEXIST) {
                next.connections.push_back(ShortPortName(outputs[i]) + " -> " + target);
            }
        }
        jack_free(playback);
    }
    joining.unlock();
    Tell(next, tell);
    return true;
}

void JackClient::Live::Leave() {
    std::lock_guard leaving(JoinAndLeaveLock());
    LeaveLocked();
}

void JackClient::Live::LeaveLocked() {
    if (client == nullptr) {
        return;
    }
    ready = false;
    if (lost || notifier != 0) {
        // Its notification thread may still be handling what the server sent before it went.
        Settle([this] { return ChannelEnded(); });
    } else {
        jack_deactivate(client);
    }
    const Notices others = OthersOnTheServer(this);
    jack_client_close(client);
    client = nullptr;
    outputs.clear();
    midi = nullptr;
    // The others hear of this one going; the next to leave waits until they have.
    WaitForNews(others, 1);
}

void JackClient::Live::Supervise() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        wake.wait_for(lock, kRetryInterval, [this] { return stopping || lost.load(); });
        if (stopping) {
            break;
        }
        lock.unlock();
        if (lost) {
            {
                std::lock_guard leaving(JoinAndLeaveLock());
                // The others hear of the server's end in their own time: each is closed only once
                // its notification thread has read all the server sent and ended.
                Settle([] {
                    return std::all_of(All().begin(), All().end(),
                                       [](const Live* each) { return each->client == nullptr || each->ChannelEnded(); });
                });
                for (Live* each : All()) {
                    if (each->client != nullptr) {
                        each->LeaveLocked();
                        each->lost = true; // each tells of it in its own thread
                        each->wake.notify_all();
                    }
                }
                lost = false;
            }
            JackState gone;
            gone.server = JackServerName();
            gone.lost = true;
            Tell(gone, true);
        } else if (client == nullptr) {
            Join(true);
        }
        lock.lock();
    }
}

bool JackServerAnswers() {
    std::lock_guard lock(JoinAndLeaveLock());
    const JackClient::Live::Notices others = JackClient::Live::OthersOnTheServer(nullptr);
    jack_client_t* probe = OpenWithoutStartingAServer("KESTRAVO probe");
    if (probe == nullptr) {
        return false;
    }
    jack_client_close(probe);
    JackClient::Live::WaitForNews(others, 2); // its coming and its going
    return true;
}

JackClient::JackClient(JackClientSpec spec, JackProcess process, JackStateChange change, JackPrepare prepare)
    : live_(std::make_unique<Live>()) {
    live_->spec = std::move(spec);
    live_->process = std::move(process);
    live_->change = std::move(change);
    live_->prepare = std::move(prepare);
    live_->state.server = JackServerName();
    {
        std::lock_guard lock(JoinAndLeaveLock());
        Live::All().push_back(live_.get());
    }
    live_->Join(false);
    live_->thread = std::thread([live = live_.get()] { live->Supervise(); });
}

JackClient::~JackClient() {
    {
        std::lock_guard lock(live_->mutex);
        live_->stopping = true;
    }
    live_->wake.notify_all();
    live_->thread.join();
    std::lock_guard lock(JoinAndLeaveLock());
    live_->LeaveLocked();
    auto& all = Live::All();
    all.erase(std::remove(all.begin(), all.end(), live_.get()), all.end());
}

JackState JackClient::State() const {
    std::lock_guard lock(live_->mutex);
    return live_->state;
}

} // namespace platform
