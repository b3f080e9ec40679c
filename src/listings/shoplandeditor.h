#pragma once
#include "listingform.h"

class BoundMemo;

// The editor of shops or of plots of land (frmMantLocales, frmMantTerrenos): what every listing editor
// shows, with a shop's gallery and the free texts of its comforts and services; land has neither.
class ShopLandEditor : public ListingForm {
    Q_OBJECT
public:
    explicit ShopLandEditor(const ListingDescription &variant, QWidget *parent = nullptr);

    // The description of the shop editor (type 5) or the land editor (6); nullptr for any other type.
    static const ListingDescription *variantFor(long tipo);

private:
    bool shop() const;
    BoundMemo *memo(int index, const QString &column, QWidget *parent);
    QWidget *priceTab();
    QWidget *freeTextTab(const QString &frameName, int index, const QString &column);
};
