/*
 * Converts the device's status texts to and from the status enumerations, and its time stamps to
 * TDateTime. The three name tables are indexed by enumeration value, so their order must follow
 * the enum declarations. The ToStr functions index the tables directly; the reverse look-ups go
 * through IndiceDoNome.
 */
#include "sat/device/FiscalSATStatus.h"

#include <array>
#include <stdexcept>

#include "platform/core/Text.h"
#include "sat/device/SATTexto.h"

namespace sat {

namespace {

constexpr std::array<const char*, 2> kStatusLan = {"CONECTADO", "NAO_CONECTADO"};
constexpr std::array<const char*, 3> kNivelBateria = {"ALTO", "MEDIO", "BAIXO"};
constexpr std::array<const char*, 5> kEstadoOperacao = {
    "DESBLOQUEADO", "BLOQUEIO_SEFAZ", "BLOQUEIO_CONTRIBUINTE", "BLOQUEIO_AUTONOMO", "BLOQUEIO_DESATIVACAO"};

}  // namespace

void TFiscalSATStatus::Clear() {
    *this = TFiscalSATStatus();
}

const char* StatusLanToStr(TStatusLan valor) {
    return kStatusLan[static_cast<std::size_t>(valor)];
}
const char* NivelBateriaToStr(TNivelBateria valor) {
    return kNivelBateria[static_cast<std::size_t>(valor)];
}
const char* EstadoOperacaoToStr(TEstadoOperacao valor) {
    return kEstadoOperacao[static_cast<std::size_t>(valor)];
}

TStatusLan StrToStatusLan(const std::string& texto) {
    return static_cast<TStatusLan>(IndiceDoNome(kStatusLan, texto));
}

TNivelBateria StrToNivelBateria(const std::string& texto) {
    return static_cast<TNivelBateria>(IndiceDoNome(kNivelBateria, texto));
}

TEstadoOperacao StrToEstadoOperacao(const std::string& texto) {
    const std::string aparado = platform::Trimmed(texto);
    if (platform::AllDigits(aparado)) {
        // More than two digits cannot name a state, so the size forces the fallback and stoul
        // never sees a long number. For example, "3" gives opBLOQUEIO_AUTONOMO, while "07" and
        // "123" give opDESBLOQUEADO.
        const std::size_t numero = aparado.size() > 2 ? kEstadoOperacao.size() : std::stoul(aparado);
        return numero < kEstadoOperacao.size() ? static_cast<TEstadoOperacao>(numero)
                                               : TEstadoOperacao::opDESBLOQUEADO;
    }
    return static_cast<TEstadoOperacao>(IndiceDoNome(kEstadoOperacao, aparado));
}

rtl::TDateTime DataHoraSATToDateTime(const std::string& texto) {
    const std::string aparado = platform::Trimmed(texto);
    // Devices write the certificate dates as a bare day (YYYYMMDD): that day at midnight.
    if ((aparado.size() != 14 && aparado.size() != 8) || !platform::AllDigits(aparado)) return 0;
    // For an 8-digit day, the hour, minute and second parts start past the end and read as 0.
    const auto parte = [&](std::size_t inicio, std::size_t tamanho) {
        return inicio < aparado.size() ? std::stoi(aparado.substr(inicio, tamanho)) : 0;
    };
    // Every part is digits, so stoi raises nothing here; an invalid_argument raised while encoding
    // the values gives 0.
    try {
        return rtl::EncodeDateTime(parte(0, 4), parte(4, 2), parte(6, 2), parte(8, 2), parte(10, 2),
                                   parte(12, 2));
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

}  // namespace sat
