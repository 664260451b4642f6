#pragma once

#include <string>

#include "platform/core/DateTime.h"

namespace sat {

enum class TStatusLan { lanCONECTADO, lanNAO_CONECTADO };
enum class TNivelBateria { batALTO, batMEDIO, batBAIXO };
enum class TEstadoOperacao {
    opDESBLOQUEADO,
    opBLOQUEIO_SEFAZ,
    opBLOQUEIO_CONTRIBUINTE,
    opBLOQUEIO_AUTONOMO,
    opBLOQUEIO_DESATIVACAO
};

// The device's operational status as ConsultarStatusOperacional last read it.
// Plain data owned by TFiscalSAT.
class TFiscalSATStatus {
  public:
    std::string NSERIE;
    std::string LAN_MAC;
    TStatusLan STATUS_LAN = TStatusLan::lanCONECTADO;
    TNivelBateria NIVEL_BATERIA = TNivelBateria::batALTO;
    std::string MT_TOTAL;
    std::string MT_USADA;
    rtl::TDateTime DH_ATUAL = 0;
    std::string VER_SB;
    std::string VER_LAYOUT;
    std::string ULTIMO_CFe;
    std::string LISTA_INICIAL;
    std::string LISTA_FINAL;
    rtl::TDateTime DH_CFe = 0;
    rtl::TDateTime DH_ULTIMA = 0;
    rtl::TDateTime CERT_EMISSAO = 0;
    rtl::TDateTime CERT_VENCIMENTO = 0;
    TEstadoOperacao ESTADO_OPERACAO = TEstadoOperacao::opDESBLOQUEADO;

    void Clear();
};

// Device texts of the status enumerations ("CONECTADO", "MEDIO", "BLOQUEIO_SEFAZ", ...).
const char* StatusLanToStr(TStatusLan valor);
const char* NivelBateriaToStr(TNivelBateria valor);
const char* EstadoOperacaoToStr(TEstadoOperacao valor);

// Reverse look-ups; an unknown text gives the first value of the list.
TStatusLan StrToStatusLan(const std::string& texto);
TNivelBateria StrToNivelBateria(const std::string& texto);
// A text made only of digits is the state's number (0 to 4); anything else is
// looked up by name.
TEstadoOperacao StrToEstadoOperacao(const std::string& texto);

// A 14-digit YYYYMMDDhhnnss time stamp, or an 8-digit YYYYMMDD day read as
// that day at midnight (blanks around either allowed); 0 when the text is
// empty or does not form a valid date-time.
rtl::TDateTime DataHoraSATToDateTime(const std::string& texto);

}  // namespace sat
