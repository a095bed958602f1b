#pragma once

#include <QApplication>

#include "ErrorBoundary.h"

namespace vov {

// The application object: keeps running when its last window closes, reports every
// exception that leaves an event handler, and remembers a terminate request made
// before its event loop runs, until the loop it keeps from starting.
class VovApplication final : public QApplication {
    Q_OBJECT

public:
    VovApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    ErrorBoundary& Errors() { return Errors_; }

    // Ends the event loop, or keeps the next one from starting when none runs yet.
    void RequestTerminate();
    bool Terminated() const { return Terminated_; }  // a request not served yet

    // Runs the event loop unless a terminate request came before; either way the request
    // is then served, and a later run starts afresh. Returns the loop's exit code.
    int RunUntilTerminated();

signals:
    void TerminateRequested();

private:
    ErrorBoundary Errors_;
    bool Terminated_ = false;
};

}  // namespace vov
