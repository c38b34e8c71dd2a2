#include "cli/TargetFilter.h"

#include "browsing/SALGlobals.h"

TargetFilter::TargetFilter(CLIPrinter& printer) : m_printer(printer), m_readOnly(false) {}

void TargetFilter::SetReadOnlyMode(bool readOnly) { m_readOnly = readOnly; }

void TargetFilter::Rescan(bool) { VEKSAL_PRIVATE::SALGlobals.m_deviceManager.Rescan(); }

CImplicitTarget::CImplicitTarget(CLIPrinter& printer) : m_printer(printer) {}

void CImplicitTarget::setTargetString(const std::string& target) { m_target = target; }

std::string CImplicitTarget::getTarget() const { return m_target; }
