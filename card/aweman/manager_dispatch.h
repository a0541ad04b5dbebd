#pragma once
// The manager's message interface over the card model: connections, the records of each request,
// and a non-zero answer to anything it cannot take.
#include "card/aweman/card_model.h"

#include <cstdint>
#include <set>

namespace card {

class ManagerDispatch {
public:
    explicit ManagerDispatch(CardModel& model) : model_(model) {}

    int32_t Handle(uint32_t connection, uint16_t message, intptr_t param1, intptr_t param2);
    size_t OpenConnections() const { return open_.size(); }

private:
    CardResult Request(uint16_t message, intptr_t param1, intptr_t param2);

    CardModel& model_;
    std::set<uint32_t> open_;
    uint32_t nextConnection_ = 1;
};

} // namespace card
