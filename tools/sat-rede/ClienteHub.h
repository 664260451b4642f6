#pragma once
// One call of a SAT function through the hub: the form of the public API plus
// the caller's own session, and the device's answer line back. Whatever keeps
// the hub's answer away (settings, network, time limit, refusal) comes back as
// a line in the device's shape with the ending 096 (sat/device/SATEmRede.h),
// so the caller's own handling of a device error applies.

#include <string>
#include <utility>
#include <vector>

#include "tools/sat-rede/ProtocoloHub.h"

namespace satrede {

using Campos = std::vector<std::pair<std::string, std::string>>;

std::string ChamaHub(const sathub::FuncaoHub& funcao, int sessao, const Campos& campos);

}  // namespace satrede
