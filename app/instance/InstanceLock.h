#pragma once

#include <QLockFile>
#include <QString>

namespace vov {

// One VOV per station folder and user: the first start in a folder holds that folder's lock
// for as long as it runs, and listens on the folder's channel for later starts. Both live in
// the user's private runtime folder, never in the station folder.
class InstanceLock final {
public:
    // For the station whose logs are in `folder`.
    explicit InstanceLock(const QString& folder, const QString& runtimeFolder = PrivateRuntimeFolder());

    // True when this process now runs the station. A lock left by a VOV that no longer runs
    // (killed, crashed, a power cut) does not count. Also true when no lock can be made at
    // all (a runtime folder that cannot be written): then every start runs, as it would
    // without the lock.
    bool TryLock();

    // The local socket (a named pipe on Windows) that the station's VOV listens on.
    QString ChannelName() const { return Channel; }

    // The user's runtime folder ($XDG_RUNTIME_DIR) on Linux and the BSDs, the temporary
    // folder elsewhere (a folder of the user's own on Windows and macOS).
    static QString PrivateRuntimeFolder();

    // The same for the same folder however it is named: links resolved and, on Windows,
    // letter case ignored; and different for another user.
    static QString StationKey(const QString& folder);

private:
    QLockFile Lock;
    QString Channel;
};

}  // namespace vov
