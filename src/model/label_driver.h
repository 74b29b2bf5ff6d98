#pragma once
// A label owns its printer driver, but the driver (ports, printer commands)
// sits a layer above the label: the label holds it through this base and
// the printer layer hands it out as what it is. The driver takes model,
// port and resolution from its label, never from copies of its own.
class TLabelDriver {
public:
    virtual ~TLabelDriver() = default;

protected:
    TLabelDriver() = default;
    TLabelDriver(const TLabelDriver&) = delete;
    TLabelDriver& operator=(const TLabelDriver&) = delete;
};
