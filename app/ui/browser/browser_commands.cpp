/*
 * Turns the outcome of a folder change into the message for the user.
 */
#include "app/ui/browser/browser_commands.h"

#include "app/core/bank/entry_text.h"

namespace kestravo {

std::string FolderChangeMessage(FolderChange change, const std::string& dosPath) {
    switch (change) {
    case FolderChange::Shown:
        return {};
    case FolderChange::NoSuchDrive:
        // Only the first two characters are named, so "d:\sounds" is reported as drive "D:".
        return "Drive " + UpperCase(dosPath.substr(0, 2)) + " is not available !";
    case FolderChange::Missing:
        return "The folder " + dosPath + " does not exist !";
    case FolderChange::Unreadable:
        return "The folder " + dosPath + " cannot be read !";
    }
    return {};
}

} // namespace kestravo
