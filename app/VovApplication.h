#pragma once

#include <QApplication>

#include "ErrorBoundary.h"

namespace vov {

// The application object: keeps running when its last window closes, reports every
// exception that leaves an event handler, and remembers a terminate request made
// before its event loop runs.
class VovApplication final : public QApplication {
    Q_OBJECT

public:
    VovApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    ErrorBoundary& Errors() { return Errors_; }

    // Ends the event loop, or keeps it from starting when it does not run yet.
    void RequestTerminate();
    bool Terminated() const { return Terminated_; }

signals:
    void TerminateRequested();

private:
    ErrorBoundary Errors_;
    bool Terminated_ = false;
};

}  // namespace vov
