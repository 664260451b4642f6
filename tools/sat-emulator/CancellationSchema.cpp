// The cancellation document (CFeCanc) as the application sends it.
#include "tools/sat-emulator/DocumentSchema.h"
#include "tools/sat-emulator/FieldChecks.h"

namespace satemu {

namespace {

const Schema& Ide() {
    static const Schema s{
        {Num("CNPJ", 1, {14}).Checked(CheckCnpj), Txt("signAC", 1, 0, 344), Num("numeroCaixa", 1, {3})},
        {},
        {"cUF", "cNF", "mod", "nserieSAT", "nCFe", "dEmi", "hEmi", "cDV", "assinaturaQRCODE"}};
    return s;
}

const Schema& Emit() {
    static const Schema s{{}, {}, {"CNPJ", "xNome", "xFant", "enderEmit", "IE", "IM"}};
    return s;
}

const Schema& Dest() {
    // The device copies the buyer from the sale; older writers still send it, so it is taken.
    static const Schema s{{Num("CNPJ", 0, {14}).Checked(CheckCnpj), Num("CPF", 0, {11}).Checked(CheckCpf)}};
    return s;
}

const Schema& Total() {
    static const Schema s{{}, {}, {"vCFe"}};
    return s;
}

const Schema& InfAdic() {
    static const Schema s{{}, {}, {"obsFisco"}};
    return s;
}

const Schema& InfCFe() {
    static const Schema s{{Grp("ide", 1, 1, Ide()), Grp("emit", 1, 1, Emit()), Grp("dest", 1, 1, Dest()),
                           Grp("total", 1, 1, Total()), Grp("infAdic", 0, 1, InfAdic())},
                          {Txt("chCanc", 1, 47, 47).Checked(CheckAccessKeyId)},
                          {"Id", "versao", "dEmi", "hEmi"},
                          false,
                          true};
    return s;
}

}  // namespace

const Schema& CancellationSchema() {
    static const Schema s{{Grp("infCFe", 1, 1, InfCFe())}, {}, {"Signature"}, false, true};
    return s;
}

}  // namespace satemu
