#pragma once

#include <exception>
#include <functional>

#include <QStringList>

#include "ErrorDialog.h"

namespace vov {

// Where an exception that leaves an event handler ends: the error dialog, then the
// program goes on (OK) or is killed (Abort). Only one dialog is open at a time; an
// error raised while it is open is shown after it, never dropped.
class ErrorBoundary final {
public:
    ErrorBoundary(ErrorDialog dialog, std::function<void()> abort);

    // Runs `handler`; whatever it throws is reported. Never throws.
    void Run(const std::function<void()>& handler) noexcept;
    void Report(std::exception_ptr error) noexcept;

    bool DialogOpen() const { return DialogOpen_; }

private:
    ErrorDialog Dialog;
    std::function<void()> Abort;
    bool DialogOpen_ = false;
    QStringList Pending;
};

// The text an exception shows the user.
QString ErrorMessage(std::exception_ptr error);

// Hides every tray icon, then ends the process at once with exit code 0.
[[noreturn]] void KillProgram();

}  // namespace vov
