/*
 * Builds the parts of the main window's logic and wires them to each other. The parts share one
 * MainModel by reference, while bankChanges_ belongs to the controller and reaches them through
 * BankModels. Members are initialised in the order the class declares them, so a part needed
 * before it exists is reached through a lambda run later, a stored reference or a setter in the
 * constructor body.
 */
#include "app/ui/main/main_controller.h"

namespace kestravo {

// The values fill BankModels by position, so their order must follow that struct's fields.
BankModels MainController::BankModelsOf(MainModel& model) {
    return {model.bankList,  model.waveSets, model.soundFontParameters, model.state, bankChanges_, model.options,
            model.bankCombo, model.status};
}

// Works on its own copy of the peers; pointers not replaced here, such as the keyboard, stay as
// the caller gave them.
BankPeers MainController::WithOwnParts(BankPeers peers) {
    peers.upload = &upload_;
    peers.synthBanks = &awe32_;
    peers.effects = &fx_;
    peers.history = &history_;
    return peers;
}

MainController::MainController(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts,
                               WindowHost& window, HelpViewer& help, WindowParts parts, BankPeers peers)
    : awe32_(
          {model.bankCombo, model.awe32, model.bankList, model.options, model.defaultPaths[0], model.status},
          talmiron, prompts,
          {[this] { upload_.UploadOnCommand(); },
           [this] {
               bank_.CheckLoadedInstruments();
               uploadLedger_.ForgetSlotsTheProgramChanged(); // the program's own change is no drift
           },
           [this](int program, int bank) { peers_.keyboard->SelectKeyboardInstrument(program, bank); }}),
      fx_(model.fx, talmiron, model.options),
      waves_(model.waveSets, model.soundFontParameters, talmiron, model.status),
      upload_(BankModelsOf(model), talmiron, prompts, waves_, awe32_),
      history_(model.bankList, model.waveSets, model.state, bankChanges_), peers_(WithOwnParts(peers)),
      services_(model, bankChanges_, prompts, window, parts, bankFile_, upload_),
      bank_(BankModelsOf(model), talmiron, peers_, services_),
      bankFile_(BankModelsOf(model), talmiron, peers_, services_, prompts, bank_),
      lifeCycle_(model, talmiron, prompts, window, help, parts, services_, bankFile_, {awe32_, fx_}),
      routing_(talmiron, parts, services_, bankFile_, {awe32_, fx_}), sf2Export_(talmiron, waves_),
      sf2ExportCommand_(model.bankList, model.state, model.defaultPaths[1], prompts, model.status,
                        sf2Export_),
      songRender_(waves_), songRenderCommand_(model.bankList, model.bankCombo, model.state, fx_,
                                              model.defaultPaths[1], prompts, model.status, songRender_),
      uploadLedger_(talmiron, model.waveSets) {
    // The bank and the ledger are declared after the upload, so it can only get them here.
    upload_.setVirtualBank(&bank_);
    upload_.setLedger(&uploadLedger_);
    // Captures the constructor's references, so model, talmiron and prompts must outlive the
    // upload's use of this hook.
    upload_.setBeforeCommand([this, &model, &talmiron, &prompts] {
        return uploadCheck_.MayUpload(model.bankList, talmiron, prompts);
    });
    history_.onChange = [this] { services_.UpdateTitle(); };
    bankChanges_.onChange = [this] { services_.UpdateTitle(); };
}

} // namespace kestravo
