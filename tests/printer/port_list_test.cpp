// The ports offered by the printer dialogs: the fixed names first, then the
// serial and printer devices that are present.
#include "printer/port_list.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

TEST_F(HomeTest, PortListHoldsTheFixedNamesAndThePresentDevices)
{
    QDir dev(home.path());
    dev.mkpath(QStringLiteral("usb"));
    for (const char* name : {"ttyUSB1", "ttyUSB0", "ttyACM0", "ttyS0", "sda", "usb/lp0", "usb/hiddev0"}) {
        QFile f(dev.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList ports = AvailablePortNames(home.path());
    const QStringList expected = {"COM1:", "COM2:", "COM3:", "COM4:", "LPT1:", "LPT2:", "LPT3:",
                                  dev.filePath("ttyACM0"), dev.filePath("ttyUSB0"), dev.filePath("ttyUSB1"),
                                  dev.filePath("usb/lp0")};
    ASSERT_GE(ports.size(), expected.size());
    EXPECT_EQ(ports.mid(0, expected.size()), expected);
}
