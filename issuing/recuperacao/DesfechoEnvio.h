#pragma once
// What an answer of the SAT device to a sale means for that sale, and the
// return codes of the monitor's own for sales it stops before the device.

namespace issuing {

enum class DesfechoEnvio {
    Autorizada,    // 06000: the coupon exists
    Recusada,      // the content was refused (06005, 06010): sent again it would be refused again
    TentarDepois,  // the device did not take the sale (busy, blocked, not activated or linked)
    Incerto,       // anything else (06099, an unknown code, no code): the device is asked first
};

DesfechoEnvio ClassificaResposta(int codigoDeRetorno);

// Return codes written by the monitor, never by a device (device codes stay
// below 20000), in the family of kRetornoVendaNaoEnviada (90010, the check
// before sending). The return file carries them like a device's code.
// The sale could not be made into a CF-e from what is stored (GerarSAT).
inline constexpr int kCodigoNaoMontado = 90020;
// A record rule refused a row of the hand-off file; the file went to txt/recusados.
inline constexpr int kCodigoRecusadoPelaRegra = 90030;

}  // namespace issuing
