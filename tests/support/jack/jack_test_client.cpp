#include "tests/support/jack/jack_test_client.h"

#include <algorithm>
#include <cerrno>
#include <jack/midiport.h>

#include "tests/support/wait_until.h"

namespace testsupport {

namespace {
void Quiet(const char*) {}
} // namespace

JackTestClient::JackTestClient(const std::string& name, bool midiOutput, int audioInputs, double seconds) {
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    // A busy machine makes a join fail now and then while the server runs; it is asked again.
    testsupport::WaitUntil([&] {
        jack_status_t status{};
        client_ = jack_client_open(name.c_str(), JackNoStartServer, &status);
        return client_ != nullptr || (status & JackServerFailed) != 0;
    });
    if (client_ == nullptr) {
        return;
    }
    if (midiOutput) {
        midiOut_ = jack_port_register(client_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    }
    const size_t capacity = static_cast<size_t>(seconds * jack_get_sample_rate(client_));
    for (int i = 0; i < audioInputs; ++i) {
        inputs_.push_back(jack_port_register(client_, ("in_" + std::to_string(i + 1)).c_str(),
                                             JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        recorded_.emplace_back(capacity, 0.0f);
    }
    jack_set_process_callback(client_, &JackTestClient::Process, this);
    if (jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
    }
}

JackTestClient::~JackTestClient() {
    if (client_ != nullptr) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
}

std::string JackTestClient::Name() const {
    return client_ != nullptr ? jack_get_client_name(client_) : "";
}

uint32_t JackTestClient::SampleRate() const {
    return client_ != nullptr ? jack_get_sample_rate(client_) : 0;
}

int JackTestClient::Process(jack_nframes_t frames, void* self) {
    auto* client = static_cast<JackTestClient*>(self);
    const uint64_t now = jack_last_frame_time(client->client_);
    if (client->midiOut_ != nullptr) {
        void* buffer = jack_port_get_buffer(client->midiOut_, frames);
        jack_midi_clear_buffer(buffer);
        std::unique_lock lock(client->pendingMutex_, std::try_to_lock);
        if (lock.owns_lock() && !client->pending_.empty()) {
            for (const auto& event : client->pending_) {
                jack_midi_event_write(buffer, 0, event.data(), event.size());
            }
            client->pending_.clear();
            client->lastSentAt_ = now;
        }
    }
    if (client->restart_.exchange(false)) {
        client->written_ = 0;
        client->recordingStart_ = now;
    }
    const size_t at = client->written_;
    const size_t count = client->recorded_.empty() ? 0 : std::min<size_t>(frames, client->recorded_[0].size() - at);
    for (size_t i = 0; i < client->inputs_.size(); ++i) {
        const auto* input = static_cast<const float*>(jack_port_get_buffer(client->inputs_[i], frames));
        std::copy(input, input + count, client->recorded_[i].begin() + static_cast<long>(at));
    }
    client->written_ = at + count;
    ++client->periods_;
    return 0;
}

void JackTestClient::Send(std::vector<uint8_t> event) {
    std::lock_guard lock(pendingMutex_);
    pending_.push_back(std::move(event));
}

std::vector<float> JackTestClient::Recorded(int index) const {
    const size_t count = written_;
    const auto& all = recorded_.at(static_cast<size_t>(index));
    return std::vector<float>(all.begin(), all.begin() + static_cast<long>(count));
}

void JackTestClient::Restart() {
    restart_ = true;
}

bool JackTestClient::Connect(const std::string& from, const std::string& to) {
    if (client_ == nullptr) {
        return false;
    }
    const int result = jack_connect(client_, from.c_str(), to.c_str());
    return result == 0 || result == EEXIST;
}

std::vector<std::string> JackTestClient::Ports(const std::string& pattern) const {
    std::vector<std::string> names;
    if (client_ == nullptr) {
        return names;
    }
    const char** ports = jack_get_ports(client_, pattern.c_str(), nullptr, 0);
    for (size_t i = 0; ports != nullptr && ports[i] != nullptr; ++i) {
        names.emplace_back(ports[i]);
    }
    jack_free(ports);
    return names;
}

bool JackTestClient::HasPort(const std::string& fullName) const {
    return client_ != nullptr && jack_port_by_name(client_, fullName.c_str()) != nullptr;
}

} // namespace testsupport
