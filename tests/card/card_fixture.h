#pragma once
// A card in a home of its own: C: is the home folder, SBWIN.INI and the card state file lie in
// its Windows directory, and SBK fixtures are written under C:\.
#include "card/aweman/card_model.h"
#include "card/aweman/card_state_file.h"
#include "platform/profile.h"
#include "tests/lib/manager/temporary_home.h"
#include "tests/support/sbk_builder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace cardtest {

class CardTest : public ::testing::Test {
protected:
    // Writes the file as C:\<name> and returns that DOS path.
    std::string WriteSbk(const testsupport::SbkBuilder& builder, const std::string& name) {
        builder.WriteTo(home.Root() / name);
        return "C:\\" + name;
    }

    void SetSbwin(const char* key, const std::string& value) {
        platform::WritePrivateProfileString("AWE32", key, value.c_str(), "SBWIN.INI");
    }

    std::filesystem::path StateFile() const { return home.Windows() / card::kCardStateFileName; }

    // A card as it is after the computer is switched on: what its state file holds.
    std::unique_ptr<card::CardModel> Restart() {
        cache = std::make_unique<card::SbkCache>();
        return std::make_unique<card::CardModel>(StateFile(), *cache);
    }

    synthtest::TemporaryHome home;
    std::unique_ptr<card::SbkCache> cache = std::make_unique<card::SbkCache>();
    std::unique_ptr<card::CardModel> model = std::make_unique<card::CardModel>(StateFile(), *cache);
};

} // namespace cardtest
