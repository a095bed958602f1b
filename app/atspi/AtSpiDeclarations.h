#pragma once

#include <QHash>
#include <QString>

namespace vov {

// What an accessible object declares of one of its D-Bus interfaces.
struct DeclaredInterface {
    QHash<QString, QString> Methods;  // name -> the types of its arguments in, in order
    QHash<QString, bool> Properties;  // name -> writable
};

// What an accessible object declares of itself, by interface name.
using Declarations = QHash<QString, DeclaredInterface>;

// The declarations of each introspection text met so far (<interface> elements, as Qt's
// AT-SPI bridge gives them), each text read once. Qt's bridge writes an object's
// introspection from its kind alone (its interfaces, and whether it is the application), so
// a handful of texts serve every object. Kept by the whole text: an object gets what it
// declares now, whatever its path named before.
class DeclarationCache final {
public:
    // The declarations of that text, valid until the next call.
    const Declarations& For(const QString& introspection);

    int Reads() const { return Reads_; }  // how many texts were read so far

private:
    QHash<QString, Declarations> Read_;
    int Reads_ = 0;
};

}  // namespace vov
