/*
 * Ranks the trays: a registered host first, then XEmbed once waiting is over.
 */
#include "TrayChoice.h"

namespace vov {

TrayKind ChooseLinuxTray(HostAnswer hosts, const XEmbedState& xembed)
{
    if (hosts == HostAnswer::Host)
        return TrayKind::StatusNotifier;
    if (!xembed.Present || hosts == HostAnswer::Unknown)
        return TrayKind::None;
    // With NoHost, PresentAtStartUp does not shorten the wait.
    if (xembed.GraceOver || (hosts == HostAnswer::NoWatcher && xembed.PresentAtStartUp))
        return TrayKind::XEmbed;
    return TrayKind::None;
}

}  // namespace vov
