#include "StartUp.h"

#include <memory>

#include "VovApplication.h"

namespace vov {

int RunWidget(VovApplication& app, FormServices services, const ErrorDialog& startUpDialog)
{
    std::unique_ptr<TFormMeteo> form;
    try {
        form = std::make_unique<TFormMeteo>(std::move(services));
    } catch (...) {
        // The half-built window is gone by now, and its tray icon with it.
        const ErrorChoice choice = startUpDialog(ErrorMessage(std::current_exception()));
        return choice == ErrorChoice::Ignore ? StartUpFailedExitCode : 0;
    }
    // Ends at once when "Quitter" was chosen while the window was being built.
    return app.RunUntilTerminated();
}

}  // namespace vov
