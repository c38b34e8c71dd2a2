#include "flash/SESPinger.h"

#include "flash/EnclosureFlashChecks.h"
#include "storage/schema/SEP.h"

namespace Operations {

typedef Common::shared_ptr<Core::Device> DevicePtr;

SESPinger::SESPinger(DevicePtr sep) : m_sep(sep), m_belowController(false) {
    const DevicePtr system = sepStorageSystem(m_sep);
    m_belowController = !isAdapterSystem(system);
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(system.get());
    const Schema::SEP* self = dynamic_cast<const Schema::SEP*>(m_sep.get());
    if (!m_belowController || bmic == nullptr || self == nullptr)
        return;
    m_identity.record(system, SEPIdentify(system, *bmic, self->bmicIndex()));
}

SESPinger::~SESPinger() {}

bool SESPinger::Ping() {
    if (!m_belowController)
        return false;
    return searchSEPs(sepStorageSystem(m_sep), [this](const SEPIdentify& id) {
        return id.wwid() == m_identity.wwid || m_identity.sameLocation(id);
    });
}

} // namespace Operations
