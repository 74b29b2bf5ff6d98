// The language resource as the program sees it: the built-in document's byte
// layout, its complete key list, the texts other code relies on, and what a
// lookup yields when the key or the document is bad.
#include "settings/lang_resource.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <utility>
#include <vector>

namespace {

QString SourcePath(const QString& relative)
{
    return QDir(QStringLiteral(TAGORA_SOURCE_DIR)).filePath(relative);
}

QString FromUtf16Le(const QByteArray& bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

QByteArray ToUtf16Le(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Every key of the resource, in resource order.
const char* const kAllKeys[] = {
    "strAppTitle", "strLabels", "strTempLabel", "strLabel", "strSaveLabel", "strLabelFiles",
    "strDatabaseFiles", "strAllFiles", "strError", "strWarning", "strInformation", "strFile",
    "strFileNotFound", "strChosenPortIsBusy", "strNoPrinterConnection", "strPortNotOpened",
    "strCurrentResolution", "strAskBeforePrint", "strDontPrint", "strLocation", "strTopLeft", "strDimensions",
    "strWidth", "strHeight", "strName", "strOrientation", "strInversion", "strColor", "strMirror", "strFill",
    "strFormat", "strFontName", "strSize", "strValue", "strInvalidSizeValue", "strNone", "strComponent",
    "strAbout", "strVersion", "strObjectsOrder", "strObjects", "strDuplicate", "strDelete", "strBringToFront",
    "strSendToBack", "strHelp", "strProperties", "strAlignment", "strNew", "strOpen", "strSave", "strSaveAs",
    "strClose", "strParameters", "strLabelProperties", "strProgramSettings", "strPrinterSettings", "strExit",
    "strEdit", "strUndo", "strSelectAll", "strMoveAll", "strRotateLabel", "strCut", "strCopy", "strPaste",
    "strClone", "strView", "strZoom", "strBase", "strDatabase", "strCancel", "strViewDatabase", "strSearch",
    "strColumn", "strNoColumnName", "strRecordNotFound", "strColumnNamesInFirstRow", "strFoxProFormat",
    "strTableName", "strChooseRecordsToPrint", "strCell", "strWhichCell", "strTables",
    "strDatabaseProperties", "strExcelVersion", "strBitmap", "strScale", "strRestoreOrgSize",
    "strSaveWithLabel", "strNewBitmap", "strNewPath", "strEraseBitmap", "strPictures",
    "strPreserveScaleOfPicture", "strScaleChange", "strCommandLineParameters", "strFillBeforePrint",
    "strDateAndTime", "strFormatSpecification", "strWeekDayNumber", "strWeekDayAbbrev", "strMonthNumber",
    "strMonthName", "strDayOfMonth", "strYear", "strHour", "str12HourSystem", "str24HourSystem", "strMinutes",
    "strAM", "strPM", "strNumberOfDaysSinceYearBegin", "strSynchronizeTime", "strUseDateTime", "strOffset",
    "strDays", "strMonths", "strYears", "strCodePage", "strCPAsInFontChosen", "strCPAuto", "strCPFixed",
    "strPrint", "strPrinter", "strPrintParameters", "strQuantity", "strCopies", "strHeadHeat",
    "strPrintSpeed", "strColumns", "strNumberOfColumns", "strDistanceBetweenColumns", "strVerticalMove",
    "strSendBitmaps", "strPrintToFile", "strPrintToFlash", "strPrintToFlashFinished", "strPrintoutFiles",
    "strClearMemory", "strPrintOrientation", "strCutter", "strTopDown", "strDownTop", "strLeftRight",
    "strRightLeft", "strCutting", "strOff", "strAfterPrint", "strAfterLabels", "strOffsets", "strPrintHead",
    "strPaperSensor", "strMoveRight", "strPrintOffset", "strCutterOffset", "strCurrentRecord",
    "strAllRecords", "strAllFromCurrent", "strRange", "strFrom", "strTo", "strFromCurrent", "strPieces",
    "strChosenRecords", "strQuantityFromDatabase", "strField", "strChooseField", "strFontsSaved",
    "strInPrinterMemory", "strInOuterFlashMemory", "strInInnerFlashMemory", "strSendFont",
    "strDontClearPrinterMemory", "strUSBPrinterNotFound", "strGrid", "strGridVisible", "strSnapToGrid",
    "strGridSize", "strBarCode", "strHorizontalCenter", "strVerticalCenter", "strBarCodeKind",
    "strBarCodeValue", "strModuleWidth", "strHumanReadable", "strSubset", "strBoundWith",
    "strCheckCodeLength", "strMaxCodeLength", "strCodeLengthBeyondMaximum", "strCounter", "strStep",
    "strLeadingZero", "strSaveValue", "strHexadecimal", "strAdvanced", "strVerticalText", "strComponent1",
    "strComponent2", "strComponent3", "strComponent4", "strComponent5", "strSeparator", "strPrefix",
    "strSuffix", "strOnlyDigitsIn2Of5", "strEvenNumberOfDigitsIn2of5", "strNumberOfDigitsInUPCA", "str3of9",
    "str2of5", "str2of5Sum", "str128", "strEAN13", "strEAN8", "strUPCA", "strEAN2", "strPDF417", "strEAN128",
    "strEAN128Dadure", "str93", "strEAN13Var", "str3Vudovev", "strCodabar", "strITF14", "str2of5Rarez",
    "strDatamatrix", "strDateFormatError", "strLine", "strRectangle", "strMultiplier", "strUseMultiplier",
    "strMultiplyBy", "strDigitsAfterDecimalPoint", "strCalculate", "strCalculationActive",
    "strKindOfOperation", "strMultiplication", "strSubtracting", "strSubtractValue", "strRotate", "strAngle",
    "strLabelDimensions", "strMediaKind", "strLabelKind", "strContinuous", "strBlackMark",
    "strOverlaidComponentsDevelopmentMethod", "strBlackness", "strXOR", "strReadOnly", "strResolution",
    "strDefaultLabelsFolder", "strProgramFolder", "strLastUsedFolder", "strFixed", "strOpenLastLabel",
    "strDefaultBitmapFolder", "strSavedWithLabel", "strLabelFolder", "strDefaultDatabaseFolder",
    "strShowDatabaseWindow", "strLabelsDirEditDialogText", "strGraphicsDirEditDialogText",
    "strDBDirEditDialogText", "strUseGlobalHeadHeat", "strUseGlobalPrintSpeed", "strUsePortSavedWithLabel",
    "strSelectTextInBeforePrintWindow", "strOnePrinterForAllLabels", "strUseAS400CommandSet",
    "strLineThickness", "strMoving", "strHorizontal", "strVertical", "strNewValues", "strStartValue",
    "strEndValue", "strTextLengthBeyondMaximum", "strTitleText", "strText", "strGap", "strSlashZero",
    "strCheckTextLength", "strMaximumTextLength", "strJustification", "strLeftJustification",
    "strCenterJustification", "strRightJustification", "strAutoLineBreak", "strPasteSpecial", "strFont",
    "strFontStyle", "strLettersWidth", "strChangeFont", "strNormal", "strItalic", "strBold", "strBoldItalic",
    "strObjectWidthGreaterThanLabel", "strObjectHeightGreaterThanLabel", "strNoChange", "strLeftSides",
    "strCenters", "strRightSides", "strCenterInLabel", "strTopSides", "strBottomSides", "strOptions",
    "strPeeler", "strTearOff", "strRestoreDefaultValues", "strPort", "strTransmissionParameters", "strSpeed",
    "strDataBits", "str7Bits", "str8Bits", "strParity", "strWithout", "strOddParity", "strEvenParity",
    "strLabelResolutionWillChange", "strHowChangeGraphics", "strSaveSize", "strSaveQuality", "strSrc",
    "strDataSource", "strOunce", "strOunceTroy", "strPound", "strKilo", "strMeter", "strInch", "strFoot",
    "strYard", "strSqMeter", "strSqInch", "strSqFoot", "strSqYard", "strLiter", "strCubicMeter",
    "strOunceUSA", "strQuart", "strGallon", "strCubicInch", "strCubicFoot", "strCubicYard", "strScalesParams",
    "strTestRead", "strWeightSend", "strWeightOnStart", "strWeightToFile", "strFileNameAuto",
    "strFileNameFixed", "strCheckThresholds", "strUpperThreshold", "strLowerThreshold", "strAfterCheck",
    "strPrintLabel", "strShowMessage", "strWeigh", "strLanguage", "strBulgarian", "strCroatian", "strCzech",
    "strEnglish", "strFrench", "strGerman", "strItalian", "strPolish", "strRomanian", "strSlovak",
    "strSpanish", "strNic", "strNic2", "mnuLabel", "mnuNew", "mnuOpen", "mnuSave", "mnuSaveAs", "mnuClose",
    "mnuActivateEdit", "mnuUsers", "mnuChangePassword", "mnuParameters", "mnuScalesParameters",
    "mnuCodeSetup", "mnuLabelProperties", "mnuProgramSettings", "mnuPrinterSettings", "mnuPrint", "mnuExit",
    "mnuEdit", "mnuUndo", "mnuSelectAll", "mnuMoveAll", "mnuAlignment", "mnuRotateLabel", "mnuCut", "mnuCopy",
    "mnuDuplicate", "mnuClone", "mnuPaste", "mnuDelete", "mnuBringToFront", "mnuSendToBack", "mnuProperties",
    "mnuObjectsOrder", "mnuView", "mnuZoom", "mnuGrid", "mnuDatabase", "mnuOpenDatabase",
    "mnuOpenODBCDatabase", "mnuCloseDatabase", "mnuBrowse", "mnuWindow", "mnuCascade", "mnuTile",
    "mnuArrangeIcons", "mnuMinimizeAll", "mnuHelp", "mnuContents", "mnuAbout", "hintLabelMenu",
    "hintNewLabel", "hintOpenLabel", "hintSaveLabel", "hintSaveAsLabel", "hintClose", "hintPrintLabel",
    "hintPrinterSettings", "hintLabelProperties", "hintZoom", "hintExit", "hintArrow", "hintRectangle",
    "hintLine", "hintTextTT", "hintText", "hintCounter", "hintBitmap", "hintDateTime", "hintBarCode",
    "hintAdvancedText", "hintAdvancedTextTT", "hintAdvancedCounter", "hintAdvancedBarCode",
    "hintChangeFolder", "striz00", "striz01", "striz02", "striz10", "striz11", "striz12", "striz13",
    "striz15", "striz17", "striz20", "striz21", "striz22", "striz23", "striz240", "striz241", "striz250",
    "striz30", "striz310", "striz311", "striz312", "striz313", "striz314", "striz315", "striz310_1",
    "striz315_1", "striz37", "striz390", "striz391", "striz400", "striz401", "striz402", "striz403",
    "striz410", "striz411", "striz412", "striz413", "striz414", "striz415", "striz420", "striz421",
    "striz422", "striz8001", "striz8002", "striz8003", "striz8004", "striz8005", "striz8006", "striz8007",
    "striz8018", "striz8020", "striz90", "striz91", "strTab1", "strTab2", "strTab3", "strTab4", "strTab5",
    "strTab6", "strTab7", "strTab8", "strTab9",
};

class LangResourceTest : public ::testing::Test {
protected:
    // Some tests swap in another document; the rest of the program run gets
    // the built-in one back.
    void TearDown() override { LoadLangResource(); }
};

TEST_F(LangResourceTest, BuiltInResourceIsTheCommittedFile)
{
    const QByteArray committed = ReadAll(SourcePath(QStringLiteral("resources/napisy.xml")));
    ASSERT_FALSE(committed.isEmpty());
    EXPECT_EQ(ReadAll(QStringLiteral(":/napisy.xml")), committed);
}

TEST_F(LangResourceTest, ByteLayoutIsUtf16LeOnOneLineWithoutBomOrDeclaration)
{
    const QByteArray bytes = ReadAll(QStringLiteral(":/napisy.xml"));
    ASSERT_GE(bytes.size(), 4);
    ASSERT_EQ(bytes.size() % 2, 0);
    // "<l" in UTF-16LE: no byte-order mark and no "<?xml" declaration.
    EXPECT_EQ(bytes.left(4), QByteArray("<\0l\0", 4));
    const QString text = FromUtf16Le(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<langRes version=\"2.95\"><")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</langRes>\r\n")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(text.count(QLatin1Char('\r')), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("> <")));
    EXPECT_FALSE(text.contains(QLatin1Char('\t')));
}

TEST_F(LangResourceTest, EveryEntryHoldsExactlyOneValueAndKeysAreTheCompleteListInOrder)
{
    const QByteArray bytes = ReadAll(QStringLiteral(":/napisy.xml"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf16_le));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "langRes");
    int attributes = 0;
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        ++attributes;
    EXPECT_EQ(attributes, 1);
    EXPECT_STREQ(root.attribute("version").value(), "2.95");

    QStringList keys;
    for (pugi::xml_node entry : root.children()) {
        ASSERT_EQ(entry.type(), pugi::node_element) << "text between entries";
        keys << QString::fromUtf8(entry.name());
        ASSERT_FALSE(entry.first_attribute()) << entry.name();
        const pugi::xml_node value = entry.first_child();
        ASSERT_TRUE(value) << entry.name();
        EXPECT_STREQ(value.name(), "Value") << entry.name();
        EXPECT_FALSE(value.next_sibling()) << entry.name();
        for (pugi::xml_node inner : value.children())
            EXPECT_EQ(inner.type(), pugi::node_pcdata) << entry.name();
    }

    QStringList expected;
    for (const char* key : kAllKeys)
        expected << QString::fromLatin1(key);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(keys.size(), 511);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 511);

    int mnu = 0, hint = 0, str = 0, striz = 0, strTab = 0;
    for (const QString& k : keys) {
        if (k.startsWith(QStringLiteral("mnu")))
            ++mnu;
        else if (k.startsWith(QStringLiteral("hint")))
            ++hint;
        else if (k.startsWith(QStringLiteral("striz")))
            ++striz;
        else if (k.size() == 7 && k.startsWith(QStringLiteral("strTab")) && k[6].isDigit())
            ++strTab;
        else if (k.startsWith(QStringLiteral("str")))
            ++str;
    }
    EXPECT_EQ(mnu, 49);
    EXPECT_EQ(hint, 25);
    EXPECT_EQ(str, 376);
    EXPECT_EQ(striz, 52);
    EXPECT_EQ(strTab, 9);
}

TEST_F(LangResourceTest, TextsOtherPartsQuote)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"strError", "Błąd"},
        {"strWarning", "Uwaga"},
        {"strInformation", "Informacja"},
        {"strSaveLabel", "Zachować etykietę '%s'?"},
        {"strFileNotFound", "Nie można otworzyć pliku %s"},
        {"strChosenPortIsBusy", "Wybrany port jest zajęty"},
        {"strNoPrinterConnection", "Brak połączenia z drukarką"},
        {"strPortNotOpened", "Port nie otwarty"},
        {"strUSBPrinterNotFound", "Nie znaleziono drukarki podłączonej do portu USB"},
        {"strPrintToFlashFinished", "Zapis do pamięci Flash zakończony"},
        {"strInvalidSizeValue", "Niewłaściwa wartość w jednym z pól określających wymiary!!!"},
        {"strObjectWidthGreaterThanLabel",
         "Szerokość pola większa od szerokości etykiety! Zmniejszyć do rozmiaru etykiety?"},
        {"strObjectHeightGreaterThanLabel",
         "Wysokość pola większa od wysokości etykiety! Zmniejszyć do rozmiaru etykiety?"},
        {"strTextLengthBeyondMaximum", "Długość tekstu jest większa od maksymalnej"},
        {"strCodeLengthBeyondMaximum", "Długość kodu jest większa od maksymalnej"},
        {"strDateFormatError", "Błąd podczas formatowania daty"},
        {"strPreserveScaleOfPicture", "Czy zachować skalę rysunku?"},
        {"strScaleChange", "Zmiana skali"},
        {"strLabelResolutionWillChange", "Zostanie zmieniona rozdzielczość etykiety"},
        {"strNoColumnName", "Nie została podana nazwa kolumny!"},
        {"strRecordNotFound", "Nie znaleziono rekordu!"},
        {"strOnlyDigitsIn2Of5", "Kod 2 z 5 może zawierać tylko cyfry"},
        {"strEvenNumberOfDigitsIn2of5", "Kod 2 z 5 musi zawierać parzystą liczbę cyfr"},
        {"strNumberOfDigitsInUPCA", "Kod UPCA musi zawierać 11 lub 12 cyfr"},
        {"strVersion", "Wersja %d.%d dla Windows %s"},
        {"strAppTitle", "Tagora"},
        {"strLabels", "Tagora"},
        {"strTempLabel", "Etykieta"},
        {"strNone", "żaden"},
        {"strComponent", "Komponent"},
        {"strCancel", "Anuluj"},
        {"strCurrentResolution", "Aktualna rozdzielczość"},
        {"strLabelFiles", "Pliki etykiet"},
        {"strAllFiles", "Wszystkie pliki"},
        {"strPrintoutFiles", "Pliki wydruku"},
        {"strOpen", "Otwórz"},
        {"strFoxProFormat", "Plik w formacie FoxPro"},
        {"strViewDatabase", "Przeglądanie bazy"},
        {"strDatabase", "Baza danych"},
        {"strCommandLineParameters", "Parametry wywołania"},
        {"strNewValues", "Nowe wartości"},
        {"strName", "Nazwa"},
        {"strStartValue", "Wartość początkowa"},
        {"strEndValue", "Wartość końcowa"},
        {"strDontPrint", "Nie drukuj"},
        {"strAskBeforePrint", "Zapytaj przed drukiem"},
        {"strOrientation", "Kierunek"},  // the group box adds the blanks
        {"strLocation", "Położenie"},
        {"strTopLeft", "Lewy górny róg"},
        {"strDimensions", "Wymiary"},
        {"strBoundWith", "Powiązany z"},  // the ":" is added by the dialog
        {"strPrint", "Drukuj"},
        {"strPrintParameters", "Parametry druku"},
        {"strPrinter", "Drukarka"},
        {"strQuantity", "Liczba etykiet"},
        {"strCopies", "Liczba kopii"},
        {"strHeadHeat", "Temperatura druku"},
        {"strPrintSpeed", "Prędkość druku"},
        {"strColumns", "Kolumny"},
        {"strNumberOfColumns", "Liczba kolumn"},
        {"strDistanceBetweenColumns", "Odległość między kolumnami"},
        {"strVerticalMove", "Przesunięcie w pionie"},
        {"strSendBitmaps", "Prześlij grafikę"},
        {"strClearMemory", "Wyczyść pamięć"},
        {"strPrintOrientation", "Kierunek druku"},
        {"strCutter", "Obcinarka"},
        {"strCutting", "Obcinanie"},
        {"strOffsets", "Odległości"},
        {"strPrintOffset", "Odległość głowicy od czujnika papieru"},
        {"strCutterOffset", "Odległość obcinarki/odklejarki od czujnika papieru"},
        {"strMoveRight", "Przesuń w prawo"},
        {"strQuantityFromDatabase", "Liczba etykiet pobierana z bazy"},
        {"strField", "Pole"},
        {"strChooseField", "Wybierz pole"},
        {"strFrom", "od"},
        {"strTo", "do"},
        {"strPieces", "sztuk"},
        {"strFontsSaved", "Czcionki przechowywane"},
        {"strSendFont", "Wyślij czcionkę"},
        {"strDontClearPrinterMemory", "nie czyść pamięci przed drukiem"},
        {"strGrid", "Siatka"},
        {"strGridVisible", "Siatka widoczna"},
        {"strSnapToGrid", "Przyciągaj do siatki"},
        {"strGridSize", "Wymiary oczka"},
        {"strMoving", "Przesuwanie"},
        {"strHorizontal", "W poziomie"},
        {"strVertical", "W pionie"},
        {"strAlignment", "Ułożenie"},
        {"strRotate", "Obróć"},
        {"strObjectsOrder", "Kolejność obiektów"},
        {"strBarCode", "Kod kreskowy"},
        {"strBarCodeKind", "Rodzaj kodu"},
        {"strBarCodeValue", "Wartość kodu"},
        {"strModuleWidth", "Szerokość modułu"},
        {"strHumanReadable", "Drukuj wartość"},
        {"strSubset", "Zestaw znaków"},
        {"strCounter", "Numerator"},
        {"strStep", "Krok"},
        {"strLeadingZero", "Zera wiodące"},
        {"strSaveValue", "Zachowaj wartość"},
        {"strAdvanced", "Zaawansowane"},
        {"strComponent1", "Składnik pierwszy"},
        {"strComponent5", "Składnik piąty"},
        {"strPrefix", "Przedrostek"},
        {"strSuffix", "Przyrostek"},
        {"strRectangle", "Prostokąt"},
        {"strLine", "Linia"},
        {"strText", "Tekst"},
        {"strTitleText", "Tekst True Type"},
        {"strDateAndTime", "Data i czas"},
        {"strBitmap", "Grafika"},
        {"strCalculate", "Oblicz"},
        {"strVerticalText", "Tekst pionowo"},
        {"strCodePage", "Strona kodowa"},
        {"strNewPath", "Podaj ścieżkę"},
        {"strEraseBitmap", "Usuń grafikę"},
        {"strLabelKind", "sztancowany"},
        {"strContinuous", "ciągły"},
        {"strBlackMark", "znacznik"},
        {"strBlackness", "zaczernienie (OR)"},
        {"strXOR", "inwersja (XOR)"},
        {"strDefaultLabelsFolder", "Domyślny folder etykiet"},
        {"str7Bits", "&7 bitów"},
        {"mnuNew", "&Nowa"},
        {"mnuSaveAs", "Zachowaj ja&ko"},
        {"mnuActivateEdit", "Od&blokuj edycję"},
        {"mnuChangePassword", "Zmień &hasło"},
        {"hintNewLabel", "Nowa etykieta| Utworzenie nowej etykiety"},
        {"striz00", "Seryjny numer jednostki wysyłkowej"},
        {"striz10", "Numer serii produkcyjnej"},
        {"striz310_1", "Waga brutto"},
        {"strTab1", "Identyfikacja towaru"},
        {"strTab9", "Zastosowania zewnętrzne"},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(GetLangText(QString::fromLatin1(key)), QString::fromUtf8(text)) << key;
}

TEST_F(LangResourceTest, TextConventionsOfTheFamilies)
{
    for (const char* k : kAllKeys) {
        const QString key = QString::fromLatin1(k);
        const QString text = GetLangText(key);
        EXPECT_FALSE(text.isEmpty()) << k;
        if (key.startsWith(QStringLiteral("mnu"))) {
            // One accelerator letter per menu caption.
            EXPECT_EQ(QString(text).remove(QStringLiteral("&&")).count(QLatin1Char('&')), 1) << k;
        } else if (key.startsWith(QStringLiteral("hint")) && key != QStringLiteral("hintLabelMenu")
                   && key != QStringLiteral("hintClose")) {
            EXPECT_EQ(text.count(QLatin1Char('|')), 1) << k;
            EXPECT_FALSE(text.startsWith(QLatin1Char('|')) || text.endsWith(QLatin1Char('|'))) << k;
        }
    }
}

TEST_F(LangResourceTest, LookupEdgeCases)
{
    EXPECT_TRUE(GetLangText(QString()).isEmpty());
    EXPECT_TRUE(GetLangText(QStringLiteral("")).isEmpty());
    // Keys are case-sensitive.
    EXPECT_TRUE(GetLangText(QStringLiteral("strnone")).isEmpty());
    EXPECT_TRUE(GetLangText(QStringLiteral("STRNONE")).isEmpty());
    EXPECT_TRUE(GetLangText(QStringLiteral("mnusaveas")).isEmpty());
    // Line-break-only hints are texts, not missing entries.
    EXPECT_EQ(GetLangText(QStringLiteral("hintClose")), QStringLiteral("\n"));
    EXPECT_EQ(GetLangText(QStringLiteral("hintLabelMenu")), QStringLiteral("\n"));
    // The "&amp;" escape comes back as one "&".
    EXPECT_EQ(GetLangText(QStringLiteral("mnuSaveAs")), QStringLiteral("Zachowaj ja&ko"));
    // Placeholders are left to the caller.
    EXPECT_EQ(GetLangText(QStringLiteral("strSaveLabel")), QStringLiteral("Zachować etykietę '%s'?"));
    // The same missing key twice: empty both times, the document unharmed.
    EXPECT_TRUE(GetLangText(QStringLiteral("mnuAboutPrinter")).isEmpty());
    EXPECT_TRUE(GetLangText(QStringLiteral("mnuAboutPrinter")).isEmpty());
    EXPECT_EQ(GetLangText(QStringLiteral("strNone")), QStringLiteral("żaden"));
    // The root element and the inner element are not entries.
    EXPECT_TRUE(GetLangText(QStringLiteral("Value")).isEmpty());
    EXPECT_TRUE(GetLangText(QStringLiteral("langRes")).isEmpty());
    // Names that are not valid XML names are just unknown keys.
    EXPECT_TRUE(GetLangText(QStringLiteral("<strNone>")).isEmpty());
    EXPECT_TRUE(GetLangText(QStringLiteral("str None")).isEmpty());
}

TEST_F(LangResourceTest, CachedTextsAndBarcodeKindNames)
{
    EXPECT_EQ(NoneText(), QStringLiteral("żaden"));
    EXPECT_EQ(ComponentText(), QStringLiteral("Komponent"));
    EXPECT_EQ(WarningCaption(), QStringLiteral("Uwaga"));
    EXPECT_EQ(ErrorCaption(), QStringLiteral("Błąd"));
    EXPECT_EQ(InformationCaption(), QStringLiteral("Informacja"));

    const QStringList& names = BarcodeKindNames();
    ASSERT_EQ(names.size(), 18);
    const char* const kinds[18] = {"str3of9", "str2of5", "str128", "strEAN13", "strEAN8", "strUPCA",
                                   "strEAN2", "strPDF417", "strEAN128", "str93", "str2of5Sum",
                                   "strEAN13Var", "str3Vudovev", "strEAN128Dadure", "strCodabar",
                                   "strITF14", "str2of5Rarez", "strDatamatrix"};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(names[i], GetLangText(QString::fromLatin1(kinds[i]))) << kinds[i];
    // The ten kinds the barcode dialog offers, by their kind numbers.
    const std::vector<std::pair<int, const char*>> offered = {
        {0, "3 z 9"},  {9, "93"},          {1, "2 z 5"}, {10, "2 z 5 (cyfra kontrolna)"},
        {3, "EAN 13"}, {11, "EAN 13 (zm. ilość/cena)"}, {4, "EAN 8"}, {5, "UPC-A"},
        {2, "128"},    {15, "ITF 14"}};
    for (const auto& [kind, text] : offered)
        EXPECT_EQ(names[kind], QString::fromUtf8(text)) << kind;
    // The dialog maps a chosen text back to its kind by position.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 18);
}

TEST_F(LangResourceTest, MalformedOrMissingResourceLeavesEveryTextEmpty)
{
    const QByteArray good = ReadAll(QStringLiteral(":/napisy.xml"));
    ASSERT_FALSE(good.isEmpty());
    const std::vector<std::pair<const char*, QByteArray>> broken = {
        {"empty", QByteArray()},
        {"odd byte count", QByteArray("<", 1)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"UTF-8 instead of UTF-16LE", FromUtf16Le(good).toUtf8()},
        {"unclosed root", ToUtf16Le(QStringLiteral("<langRes version=\"2.95\"><strNone><Value>x</Value></strNone>"))},
        {"not XML", ToUtf16Le(QStringLiteral("strNone=żaden\r\n"))},
    };
    for (const auto& [what, bytes] : broken) {
        LoadLangResourceFromBytes(bytes);
        EXPECT_TRUE(GetLangText(QStringLiteral("strNone")).isEmpty()) << what;
        EXPECT_TRUE(GetLangText(QStringLiteral("strWarning")).isEmpty()) << what;
        EXPECT_TRUE(NoneText().isEmpty()) << what;
        EXPECT_TRUE(ErrorCaption().isEmpty()) << what;
        EXPECT_EQ(BarcodeKindNames().size(), 18) << what;
        EXPECT_TRUE(BarcodeKindNames().first().isEmpty()) << what;
    }

    LoadLangResourceFromFile(QDir::temp().filePath(QStringLiteral("tagora-no-such-napisy.xml")));
    EXPECT_TRUE(GetLangText(QStringLiteral("strNone")).isEmpty());
    EXPECT_TRUE(ComponentText().isEmpty());

    // A good document loaded again brings every text back.
    LoadLangResourceFromBytes(good);
    EXPECT_EQ(NoneText(), QStringLiteral("żaden"));
    EXPECT_EQ(GetLangText(QStringLiteral("strCancel")), QStringLiteral("Anuluj"));
}

TEST_F(LangResourceTest, EntryWithoutValueOrWithEmptyValueYieldsEmptyText)
{
    ScopedProgramHome home;
    const QString path = home.file(QStringLiteral("napisy.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToUtf16Le(QStringLiteral(
            "<langRes version=\"2.95\">"
            "<strA><Other>x</Other></strA>"
            "<strB><Value/></strB>"
            "<strC/>"
            "<strD><Value>pierwszy</Value></strD><strD><Value>drugi</Value></strD>"
            "<strE><Value>a &amp; b &lt;c&gt;</Value></strE>"
            "</langRes>\r\n")));
    }
    LoadLangResourceFromFile(path);
    EXPECT_TRUE(GetLangText(QStringLiteral("strA")).isEmpty());
    EXPECT_TRUE(GetLangText(QStringLiteral("strB")).isEmpty());
    EXPECT_TRUE(GetLangText(QStringLiteral("strC")).isEmpty());
    EXPECT_EQ(GetLangText(QStringLiteral("strD")), QStringLiteral("pierwszy"));  // the first entry wins
    EXPECT_EQ(GetLangText(QStringLiteral("strE")), QStringLiteral("a & b <c>"));
    EXPECT_TRUE(NoneText().isEmpty());
}

TEST_F(LangResourceTest, CommittedDocumentMatchesItsSource)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("napisy.xml"));
    QProcess p;
    p.start(python, {SourcePath(QStringLiteral("scripts/make_napisy.py")),
                     SourcePath(QStringLiteral("resources/napisy.tsv")), target});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    EXPECT_EQ(ReadAll(target), ReadAll(SourcePath(QStringLiteral("resources/napisy.xml"))))
        << "resources/napisy.xml is stale: run scripts/make_napisy.py";
}

}  // namespace
