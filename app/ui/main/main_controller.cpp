#include "main_controller.h"

namespace kestravo {

MainController::MainController(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts,
                               WindowHost& window, HelpViewer& help, Seams seams)
    : services_(model, prompts, window, seams),
      lifeCycle_(model, talmiron, prompts, window, help, seams, services_),
      routing_(talmiron, seams, services_) {}

} // namespace kestravo
