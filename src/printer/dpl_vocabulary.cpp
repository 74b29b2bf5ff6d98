#include "printer/dpl_vocabulary.h"

namespace dpl {
namespace {

struct Vocabulary {
    char soh = 1;
    char stx = 2;
    QByteArray storeFormat = "sALABEL\r\n";
    QByteArray attribute1 = "A1\r\n";
    QByteArray attribute2 = "A2\r\n";
};

Vocabulary& V()
{
    static Vocabulary v;
    return v;
}

}  // namespace

void SetControlCharacters(bool useAlternate)
{
    V().soh = useAlternate ? '^' : char(1);
    V().stx = useAlternate ? '~' : char(2);
}

char SohChar() { return V().soh; }
char StxChar() { return V().stx; }

QByteArray Soh(char letter)
{
    return QByteArray(1, V().soh) + letter;
}

QByteArray Stx(const char* letters)
{
    return QByteArray(1, V().stx) + letters;
}

QByteArray StxLine(char letter)
{
    return QByteArray(1, V().stx) + letter + "\r\n";
}

QByteArray StoreFormat() { return V().storeFormat; }
QByteArray Attribute1() { return V().attribute1; }
QByteArray Attribute2() { return V().attribute2; }

void ApplyCreationPreset()
{
    V().storeFormat = "sBLABEL\r";
    V().attribute1 = "A1\r\n";
    V().attribute2 = "A2\r\n";
}

}  // namespace dpl
