// Golden byte streams of the ESC/POS receipt: the short, full and cancellation extratos of the
// fixture coupon on an Epson printer at 48 columns (code page 850), compared byte for byte.
//
// The golden files were checked line by line against the receipt's layout before they were
// committed. After a deliberate change of the layout, regenerate them with
//     UPDATE_GOLDEN=1 ctest -R SatExtratoGolden
// (the files under tests/sat/extrato/fixtures/ are rewritten and the test passes), then review
// the change with `git diff --text` before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ExtratoTeste.h"

namespace {

using namespace extrato_teste;

std::string Le(const std::filesystem::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

std::string Visivel(std::string_view bytes) {
    std::string s;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            s += c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            s += buf;
        }
    }
    return s;
}

// Where two streams first differ: byte offset, line (counted by LF) and both sides around it.
std::string Diferenca(const std::string& esperado, const std::string& obtido) {
    std::size_t i = 0;
    while (i < esperado.size() && i < obtido.size() && esperado[i] == obtido[i]) ++i;
    const std::size_t linha = 1 + static_cast<std::size_t>(std::count(
                                      esperado.begin(), esperado.begin() + static_cast<long>(i), '\n'));
    const std::size_t inicio = i < 24 ? 0 : i - 24;
    std::ostringstream s;
    s << "first difference at byte " << i << " (line " << linha << "); sizes " << esperado.size()
      << " expected, " << obtido.size() << " got\n"
      << "  expected: ..."
      << Visivel(std::string_view(esperado).substr(std::min(inicio, esperado.size()), 64)) << "\n"
      << "  got:      ..." << Visivel(std::string_view(obtido).substr(std::min(inicio, obtido.size()), 64));
    return s.str();
}

void ComparaComGolden(const std::string& obtido, const std::string& arquivo) {
    const auto caminho = kFixtures / arquivo;
    if (const char* atualizar = std::getenv("UPDATE_GOLDEN");
        atualizar != nullptr && std::string(atualizar) == "1") {
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << obtido;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(caminho))
        << caminho << " is missing; see the comment at the top of this file";
    const std::string esperado = Le(caminho);
    if (esperado != obtido) FAIL() << arquivo << ": " << Diferenca(esperado, obtido);
}

struct CasoGolden {
    const char* nome;
    const char* arquivo;
};

void PrintTo(const CasoGolden& c, std::ostream* os) {
    *os << c.arquivo;
}

class SatExtratoGolden : public ::testing::TestWithParam<CasoGolden> {};

TEST_P(SatExtratoGolden, BytesIguaisAoArquivo) {
    const cfe::TCFe cfe = CupomAutorizado();
    const cfe::TCFeCanc canc = CancelamentoAutorizado();
    ImpressoraEmMemoria imp;
    imp.extrato.SoftwareHouse = "VELMORIA SISTEMAS";
    imp.extrato.Site = "www.velmoria.com.br";
    const std::string nome = GetParam().nome;
    if (nome == "resumido")
        imp.extrato.ImprimirExtratoResumido(&cfe);
    else if (nome == "completo")
        imp.extrato.ImprimirExtrato(&cfe);
    else
        imp.extrato.ImprimirExtratoCancelamento(&cfe, &canc);
    ComparaComGolden(imp.Bytes(), GetParam().arquivo);
}

INSTANTIATE_TEST_SUITE_P(Epson48, SatExtratoGolden,
                         ::testing::Values(CasoGolden{"resumido", "epson48-resumido.bin"},
                                           CasoGolden{"completo", "epson48-completo.bin"},
                                           CasoGolden{"cancelamento", "epson48-cancelamento.bin"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(SatExtratoGoldenDiff, DiferencaDizOndeEComo) {
    EXPECT_EQ(Diferenca("abc\ndef", "abc\ndxf"),
              "first difference at byte 5 (line 2); sizes 7 expected, 7 got\n"
              "  expected: ...abc\\x0Adef\n"
              "  got:      ...abc\\x0Adxf");
}

}  // namespace
