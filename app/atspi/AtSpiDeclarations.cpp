/*
 * Turns introspection XML into hashes of interfaces, methods and properties, and keeps each result
 * under its whole text, so that a text met again costs a lookup and no parse. ReadDeclarations
 * walks the elements once, two pointers telling which interface and method the next element
 * belongs to. Malformed XML ends the walk early, and what was read until then is kept.
 */
#include "AtSpiDeclarations.h"

#include <QXmlStreamReader>

namespace vov {

namespace {

// Far more than the kinds of objects Qt's bridge tells apart: a bound, should a bridge ever
// write an object's own data into its introspection.
constexpr qsizetype MostTextsKept = 32;

Declarations ReadDeclarations(const QString& introspection)
{
    Declarations interfaces;
    // XML wants a single root, and the text may hold several interface elements side by side.
    QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
    DeclaredInterface* interface = nullptr;
    QString* method = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString name = attributes.value(QStringLiteral("name")).toString();
        if (xml.name() == QStringLiteral("interface")) {
            interface = &interfaces[name];
            method = nullptr;
        } else if (interface && xml.name() == QStringLiteral("method")) {
            // Valid until the next insertion into Methods, which sets it anew here.
            method = &interface->Methods[name];
        } else if (interface && xml.name() == QStringLiteral("signal")) {
            // A signal has arg elements too: without this they would be added to the method before
            // it.
            method = nullptr;
        } else if (method && xml.name() == QStringLiteral("arg") &&
                   attributes.value(QStringLiteral("direction")) != QStringLiteral("out")) {
            // An arg without a direction counts as in; two string arguments give "ss".
            method->append(attributes.value(QStringLiteral("type")));
        } else if (interface && xml.name() == QStringLiteral("property")) {
            interface->Properties.insert(
                name, attributes.value(QStringLiteral("access")).contains(QStringLiteral("write")));
        }
    }
    return interfaces;
}

}  // namespace

const Declarations& DeclarationCache::For(const QString& introspection)
{
    const auto found = Read_.constFind(introspection);
    if (found != Read_.constEnd())
        return *found;
    // Drops every entry at once, which ends the life of references handed out earlier.
    if (Read_.size() >= MostTextsKept)
        Read_.clear();
    ++Reads_;
    return *Read_.insert(introspection, ReadDeclarations(introspection));
}

}  // namespace vov
