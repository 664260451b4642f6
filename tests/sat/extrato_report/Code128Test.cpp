// Code 128 as the report draws it, read back by zbar.

#include "sat/extrato_report/Code128.h"

#include <gtest/gtest.h>

#include <QImage>

#include "RelatorioTeste.h"

namespace {

using namespace relatorio_teste;
using sat::relatorio::ModulosCode128;
using sat::relatorio::SimbolosCode128;

// In the checksum, each symbol is weighted by its position after the start: 33×1, 34×2, 99×3, 12×4
// and 34×5, added to the start value 104, all mod 103. The 22-digit key packs into 11 Code C
// pairs, so start, 11 pairs and checksum make 13 symbols.
TEST(SatExtratoCode128, ParesDeDigitosEmCodigoC) {
    // Start C, one pair, checksum (105 + 1 * 12) mod 103.
    EXPECT_EQ(SimbolosCode128("12"), (std::vector<int>{105, 12, 14}));
    // Start B for letters, then Code C (99) for the digit pairs.
    EXPECT_EQ(SimbolosCode128("AB1234"),
              (std::vector<int>{104, 33, 34, 99, 12, 34, (104 + 33 + 68 + 297 + 48 + 170) % 103}));
    // Every symbol is 11 modules wide, the stop 13.
    EXPECT_EQ(ModulosCode128("3524050827258200017759").size(), 11u * 13 + 13);
    // Text with bytes outside ASCII is expected to be rejected rather than drawn.
    EXPECT_THROW(SimbolosCode128("ação"), std::invalid_argument);
}

class SatExtratoCode128Leitura : public ::testing::TestWithParam<const char*> {};

// Each module becomes a 3-pixel black column over the full 60-pixel height, with 10 modules of
// white on both sides. A 22-digit text gives 156 modules, so the image is 528 pixels wide. zbarimg
// prints each code it finds as type, colon, text and newline.
TEST_P(SatExtratoCode128Leitura, ZbarLeOQueFoiDesenhado) {
    const std::vector<bool> modulos = ModulosCode128(GetParam());
    const int escala = 3;
    const int zona = 10 * escala;
    QImage imagem(static_cast<int>(modulos.size()) * escala + 2 * zona, 60, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    for (std::size_t i = 0; i < modulos.size(); ++i)
        if (modulos[i])
            for (int y = 0; y < imagem.height(); ++y)
                for (int k = 0; k < escala; ++k)
                    imagem.setPixel(zona + static_cast<int>(i) * escala + k, y, qRgb(0, 0, 0));
    PastaTemporaria pasta;
    ASSERT_TRUE(imagem.save(QString::fromStdString((pasta / "barras.png").string())));
    ASSERT_EQ(Roda("zbarimg -q '" + (pasta / "barras.png").string() + "'", pasta / "lido.txt"), 0);
    EXPECT_EQ(Le(pasta / "lido.txt"), std::string("CODE-128:") + GetParam() + "\n");
}

INSTANTIATE_TEST_SUITE_P(Textos, SatExtratoCode128Leitura,
                         ::testing::Values("3524050827258200017759", "9000040190001234829170", "7", "123",
                                           "AB1234", "CFe-35240508272"));

}  // namespace
