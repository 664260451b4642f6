#pragma once
// The report receipt as bands of simple items (texts, left/right pairs, rules, images, bar codes),
// independent of where it is drawn: the painter lays them out on a page, the HTML writer on a page
// of text. Plain values; images are held by value.

#include <QImage>
#include <QString>
#include <vector>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/FiscalSATExtratoClass.h"

namespace sat::relatorio {

enum class TAlinhamento { Esquerda, Centro, Direita };

struct TItemBanda {
    enum class Tipo { Texto, Par, Colunas, Linha, Imagem, Barras };
    Tipo tipo = Tipo::Texto;
    QString texto;                 // Texto; left piece of Par
    QString direita;               // right piece of Par
    std::vector<QString> colunas;  // Colunas: spread over the width
    TAlinhamento alinhamento = TAlinhamento::Esquerda;
    bool negrito = false;
    double tamanho = 9;         // font pixel size at 96 dpi
    bool umaLinha = false;      // Texto: smaller font rather than a second line (titles)
    QImage imagem;              // Imagem (logo, QR code)
    double larguraImagem = 0;   // drawn width in page pixels; 0 = natural, capped at the width
    std::vector<bool> modulos;  // Barras: Code 128 modules
    double alturaBarras = 32;
};

struct TBanda {
    QString nome;  // "cabecalho", "teste", "itens", ... (HTML class, tests)
    std::vector<TItemBanda> itens;
};

struct TOpcoesBandas {
    TLayOutExtrato layOut = TLayOutExtrato::lResumido;
    std::vector<std::uint8_t> logo;
    std::string mask_qCom = "0.0000";
    std::string mask_vUnCom = "0.000";
    bool imprimeQRCode = true;
    std::string softwareHouse;
    std::string site;
};

// The bands of a sale extrato (full or short) or, with `CFeCanc`, of the cancellation extrato.
std::vector<TBanda> MontaBandas(const cfe::TCFe& CFe, const cfe::TCFeCanc* CFeCanc,
                                const TOpcoesBandas& opcoes);

// "CFe: " + key in groups, or "CFeCan: " + the cancellation's key in groups.
QString TituloRelatorio(const cfe::TCFe& CFe, const cfe::TCFeCanc* CFeCanc);

}  // namespace sat::relatorio
