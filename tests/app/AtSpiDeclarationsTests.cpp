#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "AtSpiDeclarations.h"

// The guard's memory of what accessible objects declare: one reading per introspection text,
// and never one text's declarations for another's.

namespace {

// An object that declares the interfaces named, each with one method taking an int.
QString Introspection(const QStringList& interfaces)
{
    QString xml;
    for (const QString& interface : interfaces)
        xml += QStringLiteral(R"(<interface name="%1"><method name="Do"><arg direction="in" type="i"/></method></interface>)")
                   .arg(interface);
    return xml;
}

const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString Table = QStringLiteral("org.a11y.atspi.Table");

TEST(DeclarationCacheTest, EachTextIsReadOnceAndAnswersForItselfOnly)
{
    vov::DeclarationCache cache;
    const QString table = Introspection({Accessible, Table});
    const QString cell = Introspection({Accessible});
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(cache.For(table).keys().size(), 2);
        EXPECT_TRUE(cache.For(table).contains(Table));
        EXPECT_FALSE(cache.For(cell).contains(Table));
        EXPECT_EQ(cache.For(cell).value(Accessible).Methods.value(QStringLiteral("Do")), QStringLiteral("i"));
    }
    EXPECT_EQ(cache.Reads(), 2);
}

// Were a bridge to write each object's own data into its introspection, the memory stays
// bounded and each text still gets its own declarations.
TEST(DeclarationCacheTest, ManyTextsEachGetTheirOwn)
{
    vov::DeclarationCache cache;
    for (int round = 0; round < 2; ++round) {
        for (int object = 0; object < 100; ++object) {
            const QString interface = QStringLiteral("org.example.Object%1").arg(object);
            EXPECT_EQ(cache.For(Introspection({interface})).keys().join(u' ').toStdString(), interface.toStdString());
        }
    }
}

}  // namespace
