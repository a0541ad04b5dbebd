#include "main_controller.h"

namespace kestravo {

BankModels MainController::BankModelsOf(MainModel& model) {
    return {model.bankList,  model.waveSets, model.soundFontParameters, model.state, model.options,
            model.bankCombo, model.status};
}

BankPeers MainController::WithUpload(BankPeers peers, BankUpload& upload) {
    peers.upload = &upload;
    return peers;
}

MainController::MainController(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts,
                               WindowHost& window, HelpViewer& help, Seams seams, BankPeers peers)
    : waves_(model.waveSets, model.soundFontParameters, talmiron, model.status),
      upload_(BankModelsOf(model), talmiron, prompts, waves_, *peers.synthBanks),
      services_(model, prompts, window, seams, bankFile_, upload_),
      bank_(BankModelsOf(model), talmiron, WithUpload(peers, upload_), services_),
      bankFile_(BankModelsOf(model), talmiron, WithUpload(peers, upload_), services_, prompts, bank_),
      lifeCycle_(model, talmiron, prompts, window, help, seams, services_, bankFile_),
      routing_(talmiron, seams, services_, bankFile_) {
    upload_.setVirtualBank(&bank_);
}

} // namespace kestravo
