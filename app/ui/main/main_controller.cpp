#include "main_controller.h"

namespace kestravo {

BankModels MainController::BankModelsOf(MainModel& model) {
    return {model.bankList,  model.waveSets, model.soundFontParameters, model.state, model.options,
            model.bankCombo, model.status};
}

MainController::MainController(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts,
                               WindowHost& window, HelpViewer& help, Seams seams, BankPeers peers)
    : services_(model, prompts, window, seams, bankFile_),
      bank_(BankModelsOf(model), talmiron, peers, services_),
      bankFile_(BankModelsOf(model), talmiron, peers, services_, prompts, bank_),
      lifeCycle_(model, talmiron, prompts, window, help, seams, services_, bankFile_),
      routing_(talmiron, seams, services_, bankFile_) {}

} // namespace kestravo
