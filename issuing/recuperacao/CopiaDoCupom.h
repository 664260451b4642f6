#pragma once
// The copy of an authorised coupon that the shop keeps in SAT/CFeVenda, made after the coupon is
// recorded rather than while the device's answer is decoded: a folder that cannot be written then
// would stop the recording of a coupon the device has issued. While an object lives, the SAT
// component's own copy (ConfigArquivos.SalvarCFe) is off; Guarda makes it, and a failure leaves
// the sale under the stage CopiaPendente for the recovery to try again.

#include <string>

namespace db {
class Connection;
}
namespace sat {
class TFiscalSAT;
}

namespace issuing {

class TCopiaDoCupom {
  public:
    // `sat` must outlive this object.
    explicit TCopiaDoCupom(sat::TFiscalSAT& sat);
    // Gives the component its setting back.
    ~TCopiaDoCupom();
    TCopiaDoCupom(const TCopiaDoCupom&) = delete;
    TCopiaDoCupom& operator=(const TCopiaDoCupom&) = delete;

    // Saves the copy of the coupon in the component's CFe, when the shop keeps copies, and
    // returns the file ("" when it keeps none). The sale `idPedido` must have no stage row left:
    // a failure marks it CopiaPendente and reaches the caller with the file and what to do.
    std::string Guarda(db::Connection& conexao, int idPedido);

  private:
    sat::TFiscalSAT& sat_;
    bool salvar_;
};

}  // namespace issuing
