#include "platform/midi/registered_targets.h"

#include "platform/midi.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace platform {

namespace midi {

namespace {

// The ports opened from one registration. Withdrawing destroys them under the lock, so no send or
// delivery runs in the component's code once it has been withdrawn.
template <typename Port> struct Lifetime {
    std::mutex mutex;
    bool withdrawn = false;
    std::set<Port*> ports;

    void Withdraw() {
        std::set<Port*> closing;
        {
            std::lock_guard lock(mutex);
            withdrawn = true;
            closing.swap(ports);
        }
        for (Port* port : closing) {
            delete port;
        }
    }
    // Destroys the port unless the withdrawal already did.
    void Close(Port* port) {
        std::unique_lock lock(mutex);
        if (ports.erase(port) == 1) {
            lock.unlock();
            delete port;
        }
    }
};

// The device table holds this; the component's port is kept alive by the lifetime's shared copy.
class GuardedOutput final : public OutputPort {
public:
    GuardedOutput(std::shared_ptr<Lifetime<std::shared_ptr<OutputPort>>> life,
                  std::shared_ptr<OutputPort>* port)
        : life_(std::move(life)), port_(port) {}
    ~GuardedOutput() override { life_->Close(port_); }
    void Send(uint32_t message) override {
        std::lock_guard lock(life_->mutex);
        if (!life_->withdrawn) {
            (*port_)->Send(message);
        }
    }

private:
    std::shared_ptr<Lifetime<std::shared_ptr<OutputPort>>> life_;
    std::shared_ptr<OutputPort>* port_;
};

class GuardedInput final : public InputPort {
public:
    GuardedInput(std::shared_ptr<Lifetime<InputPort>> life, InputPort* port)
        : life_(std::move(life)), port_(port) {}
    ~GuardedInput() override { life_->Close(port_); }

private:
    std::shared_ptr<Lifetime<InputPort>> life_;
    InputPort* port_;
};

template <typename Factory, typename Port> struct Target {
    std::string name;
    Factory open;
    std::shared_ptr<Lifetime<Port>> life = std::make_shared<Lifetime<Port>>();
};

using OutputTarget = Target<MidiOutputFactory, std::shared_ptr<OutputPort>>;
using InputTarget = Target<MidiInputFactory, InputPort>;

struct Registry {
    std::mutex mutex;
    std::vector<OutputTarget> outputs;
    std::vector<InputTarget> inputs;
};

Registry& TheRegistry() {
    // Never destroyed: components withdraw from their own static destructors.
    static auto* registry = new Registry;
    return *registry;
}

bool Reserved(const std::string& name) {
    static const std::set<std::string> own = {"loopback", "log", "host"};
    return own.contains(name) || name.rfind("host:", 0) == 0;
}

template <typename T> std::vector<std::string> NamesOf(const std::vector<T>& targets) {
    std::vector<std::string> names;
    for (const T& target : targets) {
        names.push_back(target.name);
    }
    return names;
}

template <typename T> const T* Find(const std::vector<T>& targets, const std::string& name) {
    const auto found =
        std::find_if(targets.begin(), targets.end(), [&](const T& t) { return t.name == name; });
    return found == targets.end() ? nullptr : &*found;
}

template <typename T, typename Factory>
bool Add(std::vector<T>& targets, const std::string& name, Factory open) {
    if (name.empty() || !open || Reserved(name) || Find(targets, name) != nullptr) {
        return false;
    }
    targets.push_back(T{name, std::move(open)});
    return true;
}

template <typename T> void Remove(std::vector<T>& targets, std::mutex& mutex, const std::string& name) {
    std::unique_lock lock(mutex);
    const auto found =
        std::find_if(targets.begin(), targets.end(), [&](const T& t) { return t.name == name; });
    if (found == targets.end()) {
        return;
    }
    const auto life = found->life;
    targets.erase(found);
    lock.unlock();
    life->Withdraw();
}

} // namespace

std::vector<std::string> RegisteredOutputs() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return NamesOf(registry.outputs);
}

std::vector<std::string> RegisteredInputs() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return NamesOf(registry.inputs);
}

std::optional<OutputOpen> OpenRegisteredOutput(const std::string& name) {
    auto& registry = TheRegistry();
    MidiOutputFactory open;
    std::shared_ptr<Lifetime<std::shared_ptr<OutputPort>>> life;
    {
        std::lock_guard lock(registry.mutex);
        const OutputTarget* target = Find(registry.outputs, name);
        if (target == nullptr) {
            return std::nullopt;
        }
        open = target->open;
        life = target->life;
    }
    auto port = std::make_unique<std::shared_ptr<OutputPort>>(open());
    if (*port == nullptr) {
        return OutputOpen{nullptr, MMSYSERR_ERROR};
    }
    std::lock_guard lock(life->mutex);
    if (life->withdrawn) {
        return OutputOpen{nullptr, MMSYSERR_BADDEVICEID};
    }
    life->ports.insert(port.get());
    return OutputOpen{std::make_shared<GuardedOutput>(life, port.release()), MMSYSERR_NOERROR};
}

std::optional<InputOpen> OpenRegisteredInput(const std::string& name, InputDelivery delivery) {
    auto& registry = TheRegistry();
    MidiInputFactory open;
    std::shared_ptr<Lifetime<InputPort>> life;
    {
        std::lock_guard lock(registry.mutex);
        const InputTarget* target = Find(registry.inputs, name);
        if (target == nullptr) {
            return std::nullopt;
        }
        open = target->open;
        life = target->life;
    }
    std::unique_ptr<InputPort> port = open(std::move(delivery));
    if (port == nullptr) {
        return InputOpen{nullptr, MMSYSERR_ERROR};
    }
    std::lock_guard lock(life->mutex);
    if (life->withdrawn) {
        return InputOpen{nullptr, MMSYSERR_BADDEVICEID};
    }
    life->ports.insert(port.get());
    return InputOpen{std::make_unique<GuardedInput>(life, port.release()), MMSYSERR_NOERROR};
}

} // namespace midi

bool RegisterMidiOutput(const std::string& name, MidiOutputFactory open) {
    auto& registry = midi::TheRegistry();
    std::lock_guard lock(registry.mutex);
    return midi::Add(registry.outputs, name, std::move(open));
}

bool RegisterMidiInput(const std::string& name, MidiInputFactory open) {
    auto& registry = midi::TheRegistry();
    std::lock_guard lock(registry.mutex);
    return midi::Add(registry.inputs, name, std::move(open));
}

void WithdrawMidiOutput(const std::string& name) {
    auto& registry = midi::TheRegistry();
    midi::Remove(registry.outputs, registry.mutex, name);
}

void WithdrawMidiInput(const std::string& name) {
    auto& registry = midi::TheRegistry();
    midi::Remove(registry.inputs, registry.mutex, name);
}

MidiTargetRegistration::MidiTargetRegistration(std::string name, MidiOutputFactory open)
    : name_(std::move(name)), output_(true), registered_(RegisterMidiOutput(name_, std::move(open))) {}

MidiTargetRegistration::MidiTargetRegistration(std::string name, MidiInputFactory open)
    : name_(std::move(name)), output_(false), registered_(RegisterMidiInput(name_, std::move(open))) {}

MidiTargetRegistration::~MidiTargetRegistration() {
    if (!registered_) {
        return;
    }
    if (output_) {
        WithdrawMidiOutput(name_);
    } else {
        WithdrawMidiInput(name_);
    }
}

} // namespace platform
