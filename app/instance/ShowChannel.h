#pragma once

#include <functional>
#include <utility>

namespace vov {

// What the station's running VOV does when a later start in its folder asks to be shown.
struct ShowHandler {
    // False while the program is ending, or has nothing to show yet: the later start is then
    // told no, and tries again (and takes the station once this program has let it go).
    std::function<bool()> CanShow;
    // Shows the window with fresh readings, or brings the open dialog to the front. Runs once
    // the later start has its answer, so that what it opens (an error) holds no one up.
    std::function<void()> Show;
};

// The running VOV's end of its station: while it lives, no other start in the folder can take
// the station; it answers those starts' requests to be shown.
class ShowChannel {
public:
    virtual ~ShowChannel() = default;

    // Answers requests with `handler` once the event loop runs, which may be a while (the
    // window being built, the folder read): until then later starts find this VOV starting,
    // and wait for it longer than for an answer. Needs the application object.
    void Serve(ShowHandler handler)
    {
        Handler = std::move(handler);
        StartServing();
    }

    // Lets the station go before the program ends, so that a start meanwhile runs rather
    // than asks a program that is going away. Also done on destruction.
    virtual void Release() = 0;

protected:
    virtual void StartServing() {}

    bool CanShow() const { return Handler.CanShow && Handler.CanShow(); }
    void Show() const
    {
        if (Handler.Show)
            Handler.Show();
    }

private:
    ShowHandler Handler;
};

}  // namespace vov
