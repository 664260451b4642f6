#include "issuing/recuperacao/DesfechoEnvio.h"

namespace issuing {

DesfechoEnvio ClassificaResposta(int codigoDeRetorno) {
    switch (codigoDeRetorno) {
        case 6000:
            return DesfechoEnvio::Autorizada;
        case 6005:  // larger than the device takes
        case 6010:  // a rule of the layout
            return DesfechoEnvio::Recusada;
        case 6001:  // activation code
        case 6002:  // not activated
        case 6003:  // not linked to the program
        case 6004:  // link does not match
        case 6006:  // blocked by the taxpayer
        case 6007:  // blocked by SEFAZ
        case 6008:  // blocked for lack of communication
        case 6009:  // blocked, activation code
        case 6098:  // busy
            return DesfechoEnvio::TentarDepois;
        default:
            // 06099 "unknown error" among them: whether the coupon was made is
            // not known until the device is asked about the session.
            return DesfechoEnvio::Incerto;
    }
}

}  // namespace issuing
