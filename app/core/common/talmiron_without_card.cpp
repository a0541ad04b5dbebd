#include "app/core/common/talmiron_without_card.h"

namespace kestravo {

namespace {
constexpr int32_t kNoCard = 101; // the manager's answer when there is none
} // namespace

TalmironApi WithoutTheCard(TalmironApi api) {
    api.AWETESTMANAGER = []() -> int16_t { return 0; };
    api.AWETESTDRIVER = []() -> int16_t { return 0; };
    api.AWEQUERYDRAM = []() -> uint32_t { return 0; };
    api.AWEGETUSERINSTRUMENT = [](int16_t, int16_t, char*, uint16_t) -> int32_t { return kNoCard; };
    api.AWEGETUSERBANK = [](int16_t, char*, uint16_t) -> int32_t { return kNoCard; };
    api.AWELOADUSERINSTRUMENT = [](int16_t, int16_t, const char*, int16_t) -> int32_t { return kNoCard; };
    api.AWELOADUSERBANK = [](int16_t, const char*) -> int32_t { return kNoCard; };
    api.AWEREFRESHBANK = [](int16_t) -> int32_t { return kNoCard; };
    api.AWEREFRESHINSTRUMENT = [](int16_t, int16_t) -> int32_t { return kNoCard; };
    api.AWECLEARUSERBANK = [](int16_t) -> int32_t { return kNoCard; };
    api.AWESETEMULATION = [](int16_t) -> int32_t { return kNoCard; };
    api.AWEGETFX = []() -> uint32_t { return 0; };
    api.AWESETFX = [](int16_t, int16_t) -> int32_t { return kNoCard; };
    api.AWESETREVERBDATA = [](int16_t, uint32_t) -> uint16_t { return 0; };
    api.AWESETCHORUSDATA = [](int16_t, uint32_t) -> uint32_t { return 0; };
    api.AWESETSPECIALREVERBFX = []() -> int16_t { return 0; };
    api.AWESETSPECIALCHORUSFX = []() -> int16_t { return 0; };
    api.AWEMIDI = [](int16_t) -> int16_t { return 0; };
    api.AWEMIDISEND = [](int16_t, int16_t, int16_t) -> int16_t { return 0; };
    return api;
}

} // namespace kestravo
