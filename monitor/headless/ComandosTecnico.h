#pragma once
// The technician's commands of the command line: --pendentes and --reenviar.

#include <iosfwd>
#include <string>

namespace monitor {

class MonitorSAT;

// Exit statuses of the technician's commands, beside those of SemJanela.h.
inline constexpr int kSaidaNadaAReenviar = 5;  // no refused sale of that number at this terminal
inline constexpr int kSaidaNaoAutorizado = 6;  // sent again, and not authorised (see the return file)

// One line per sale of this terminal that waits, was refused or is in flight:
// number, sale date, state, code, message. kSaidaNormal, or
// kSaidaInicioFalhou when the database could not be read (said on `erros`).
int ListaPendentes(MonitorSAT& monitor, std::ostream& saida, std::ostream& erros);

// The start-up sequence, then the refused sale `numero` sent again.
// kSaidaNormal when the device authorised it.
int ReenviaPedido(MonitorSAT& monitor, const std::string& numero, std::ostream& erros);

}  // namespace monitor
