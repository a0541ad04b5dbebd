#pragma once
// The main window's logic in its parts: the life cycle, the window services, the message routing,
// and the virtual bank with its file. The window owns one controller and calls the part an event
// belongs to.
#include "app/core/bank/bank_file.h"
#include "app/core/bank/bank_history.h"
#include "app/core/bank/bank_peers.h"
#include "app/core/bank/bank_upload.h"
#include "app/core/bank/virtual_bank.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/common/user_prompts.h"
#include "app/export/sf2/sf2_export_command.h"
#include "app/export/song_render/song_render_command.h"
#include "app/panels/awe32/awe32_panel.h"
#include "app/panels/fx/fx_panel.h"
#include "app/planning/memory_plan/upload_check.h"
#include "app/planning/upload_record/card_upload_ledger.h"
#include "app/ui/main/life_cycle.h"
#include "app/ui/main/main_model.h"
#include "app/ui/main/main_services.h"
#include "app/ui/main/message_routing.h"
#include "app/ui/main/window_host.h"
#include "app/ui/main/window_parts.h"
#include "app/ui/wave_parameters/wave_conversion.h"

namespace kestravo {

class MainController {
public:
    MainController(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts, WindowHost& window,
                   HelpViewer& help, WindowParts parts, BankPeers peers);
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    LifeCycle& lifeCycle() { return lifeCycle_; }
    MainServices& services() { return services_; }
    MessageRouting& routing() { return routing_; }
    VirtualBank& bank() { return bank_; }
    VirtualBankUpload& upload() { return upload_; }
    Sf2ExportCommand& sf2Export() { return sf2ExportCommand_; }
    SongRenderCommand& songRender() { return songRenderCommand_; }
    BankFile& bankFile() { return bankFile_; }
    Awe32Panel& awe32() { return awe32_; }
    FxPanel& fx() { return fx_; }
    // Whether the virtual bank holds what its file does not.
    BankChanges& bankChanges() { return bankChanges_; }
    const BankChanges& bankChanges() const { return bankChanges_; }
    BankHistory& history() { return history_; }
    WaveEntryLoader& waves() { return waves_; }

private:
    BankModels BankModelsOf(MainModel& model);
    // The given peers with the controller's own parts in their places: the upload, the bank panel and
    // the effects tab.
    BankPeers WithOwnParts(BankPeers peers);

    BankChanges bankChanges_; // before everything that marks or reads it
    // The panels come first: the upload and the bank have them as peers. They call the upload, the
    // bank and the peers only after construction.
    Awe32Panel awe32_;
    FxPanel fx_;
    WaveConversion waves_;
    VirtualBankUpload upload_;
    BankHistory history_;
    BankPeers peers_;
    // The services and the bank file use each other; the services only keep a reference to it.
    MainServices services_;
    VirtualBank bank_;
    BankFile bankFile_;
    LifeCycle lifeCycle_;
    MessageRouting routing_;
    Sf2BankExport sf2Export_;
    Sf2ExportCommand sf2ExportCommand_;
    SongRender songRender_;
    SongRenderCommand songRenderCommand_;
    UploadCheck uploadCheck_; // before the user's "Upload virtual Bank"
    CardUploadLedger uploadLedger_; // what each upload put where: uploads send only what changed
};

} // namespace kestravo
