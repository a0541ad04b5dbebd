#include "app/ui/about/about_text.h"

#include "app/core/startup/app_state.h"

namespace kestravo {

namespace {

struct CreditGroup {
    const char* role;
    std::vector<const char*> names;
};

void AddEmptyLines(std::vector<std::string>& lines, int count) {
    lines.insert(lines.end(), static_cast<size_t>(count), std::string());
}

} // namespace

std::array<std::string, 5> AboutPanelTexts() {
    return {"Kestravo", std::string("Version ") + kVersion, "Kestravo  ", "(c) 1995 by Havelund,",
            "Orvela Software"};
}

void AboutTextStore::AppendAboutLine(const std::string& line) {
    text_ += line;
    text_ += '\r';
}

std::vector<std::string> AboutTextStore::Lines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text_.find('\r'); end != std::string::npos; end = text_.find('\r', start)) {
        lines.push_back(text_.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text_.substr(start));
    return lines;
}

std::vector<std::string> AboutScrollingText() {
    static const CreditGroup kCredits[] = {
        {"~l~B~3Programming", {"Jens Havelund", "Mira Solvik"}},
        {"~l~B~3Music", {"Ivo Marrek", "Dana Kuylen"}},
        {"~l~B~3Graphics", {"Lise Ormand", "Tomas Brevik"}},
        {"~l~B~3FX-Parameters", {"Karl Ebbesen"}},
        {"~l~B~3Original Idea", {"Jens Havelund"}},
    };
    std::vector<std::string> lines;
    AddEmptyLines(lines, 3);
    lines.push_back("~2~c~BCredits~b~0");
    AddEmptyLines(lines, 1);
    for (const CreditGroup& group : kCredits) {
        lines.push_back(group.role);
        for (const char* name : group.names) {
            lines.push_back(std::string("~r~B~0") + name);
        }
        AddEmptyLines(lines, 1);
    }
    AddEmptyLines(lines, 2);

    lines.push_back("~2~c~BSome notes to ~ICreative Labs~i~b~0");
    AddEmptyLines(lines, 1);
    lines.push_back("~cThat's the way your AWECP should have");
    lines.push_back("~clooked like in the first place !");
    lines.push_back("~cWhy do you make it that hard for any developer");
    lines.push_back("~cto make something out of your AWE32 ?");
    AddEmptyLines(lines, 2);

    lines.push_back("~2~c~BTo the world~b~0");
    AddEmptyLines(lines, 1);
    lines.push_back("~cThere's never been a time in history, where");
    lines.push_back("~cso many people had the opportunity to make");
    lines.push_back("~cmusic and give their creativity a way of expression !");
    AddEmptyLines(lines, 1);
    lines.push_back("~cKeep on AWE'ing !");
    AddEmptyLines(lines, 3);

    lines.push_back("~3~B~rHavelund");
    lines.push_back("~rOrvela Software");
    lines.push_back("~rDecember 1995");
    return lines;
}

} // namespace kestravo
