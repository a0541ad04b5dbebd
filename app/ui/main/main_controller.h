#pragma once
// The main window's logic in its three parts: the life cycle, the window services and the message
// routing. The window owns one controller and calls the part an event belongs to.
#include "life_cycle.h"
#include "main_model.h"
#include "main_services.h"
#include "message_routing.h"
#include "seams.h"
#include "talmiron_api.h"
#include "user_prompts.h"
#include "window_host.h"

namespace kestravo {

class MainController {
public:
    MainController(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts, WindowHost& window,
                   HelpViewer& help, Seams seams);
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    LifeCycle& lifeCycle() { return lifeCycle_; }
    MainServices& services() { return services_; }
    MessageRouting& routing() { return routing_; }

private:
    MainServices services_;
    LifeCycle lifeCycle_;
    MessageRouting routing_;
};

} // namespace kestravo
