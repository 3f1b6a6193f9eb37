// Checks the scheme pictures' tests share: a scheme keeps its fields inside it and apart,
// each by its own dimension and off the drawing, and moves them with it as it resizes.
// The checks report through Qt Test; a test returns after one when it failed.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace cardan::fixtures {

// A field of a scheme under test: where it stands, its size, its name in messages.
template <class Place> struct SchemeField {
    Place place;
    QSize size;
    const char* name;
};

inline double distance(const QRect& rect, const QPointF& point) {
    const double dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

inline bool isBackground(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}
// The black of the dimension lines, softened at the edges but never tinted.
inline bool isDimensionInk(QRgb pixel) {
    return qRed(pixel) < 140 && qGreen(pixel) < 140 && qBlue(pixel) < 140 &&
           std::abs(qRed(pixel) - qBlue(pixel)) < 30;
}
inline bool isRedInk(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 140 && qBlue(pixel) < 140;
}

// Whether some pixel within `reach` of `point` is of the ink.
inline bool inkNear(const QImage& picture, const QPointF& point, int reach,
                    const std::function<bool(QRgb)>& ink) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint at(int(point.x()) + dx, int(point.y()) + dy);
            if (picture.rect().contains(at) && ink(picture.pixel(at)))
                return true;
        }
    return false;
}

// The scheme drawn alone, at its size, without fields.
inline QImage pictureOf(QWidget& scheme) {
    return scheme.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Every field of its size, inside the scheme, a few pixels clear of every other.
template <class Scheme, class Place>
void verifyInsideAndApart(const Scheme& scheme, const std::vector<SchemeField<Place>>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QRect a = scheme.fieldPlace(fields[i].place, fields[i].size);
        QCOMPARE(a.size(), fields[i].size);
        QVERIFY2(scheme.rect().contains(a), fields[i].name);
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            const QRect b = scheme.fieldPlace(fields[j].place, fields[j].size);
            QVERIFY2(!a.adjusted(-2, -2, 2, 2).intersects(b),
                     qPrintable(QString("%1 and %2").arg(fields[i].name, fields[j].name)));
        }
    }
}

// Each field within `reach` of its own dimension's middle, nearer to it than to any other's.
template <class Scheme, class Place>
void verifyNearItsOwn(const Scheme& scheme, const std::vector<SchemeField<Place>>& fields,
                      double reach) {
    for (const SchemeField<Place>& field : fields) {
        const QRect place = scheme.fieldPlace(field.place, field.size);
        const double own = distance(place, scheme.dimensionMiddle(field.place));
        QVERIFY2(own <= reach, qPrintable(QString("%1: %2 px").arg(field.name).arg(own)));
        for (const SchemeField<Place>& other : fields)
            if (other.place != field.place)
                QVERIFY2(own < distance(place, scheme.dimensionMiddle(other.place)),
                         qPrintable(QString("%1 nearer to %2").arg(field.name, other.name)));
    }
}

// No pixel drawn under a field but those `allowed` lets pass.
template <class Scheme, class Place>
void verifyNothingUnder(const Scheme& scheme, const std::vector<SchemeField<Place>>& fields,
                        const QImage& picture,
                        const std::function<bool(Place, const QPoint&)>& allowed) {
    for (const SchemeField<Place>& field : fields) {
        const QRect place = scheme.fieldPlace(field.place, field.size);
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                if (!isBackground(picture.pixel(x, y)) && !allowed(field.place, QPoint(x, y)))
                    QFAIL(qPrintable(QString("the %1 field covers the drawing at (%2, %3)")
                                         .arg(field.name)
                                         .arg(x)
                                         .arg(y)));
    }
}

// Fields placed on a shown scheme stand where it says at every size. A field from elsewhere
// placed at the first place becomes the scheme's and takes over, the one before staying where
// it stood; once deleted it is no longer placed.
template <class Scheme, class Place>
void verifyFieldsFollow(Scheme& scheme, const std::vector<SchemeField<Place>>& fields,
                        const std::vector<QSize>& sizes) {
    scheme.resize(sizes.front());
    scheme.show(); // a hidden widget hears of its new size only when shown
    std::vector<QLineEdit*> edits;
    for (const SchemeField<Place>& field : fields) {
        edits.push_back(new QLineEdit(&scheme));
        edits.back()->resize(field.size);
        scheme.placeField(field.place, edits.back());
    }
    for (const QSize& size : sizes) {
        scheme.resize(size);
        for (std::size_t i = 0; i < fields.size(); ++i)
            QCOMPARE(edits[i]->geometry(), scheme.fieldPlace(fields[i].place, fields[i].size));
    }

    QWidget elsewhere;
    QPointer<QLineEdit> other = new QLineEdit(&elsewhere);
    other->resize(fields.front().size + QSize(6, 2));
    const QRect oldPlace = edits.front()->geometry();
    scheme.placeField(fields.front().place, other.data());
    QCOMPARE(other->parentWidget(), static_cast<QWidget*>(&scheme));
    scheme.resize(sizes.back());
    QCOMPARE(other->geometry(), scheme.fieldPlace(fields.front().place, other->size()));
    QCOMPARE(edits.front()->geometry(), oldPlace);

    delete other.data();
    scheme.resize(sizes.front());
    for (std::size_t i = 1; i < fields.size(); ++i)
        QCOMPARE(edits[i]->geometry(), scheme.fieldPlace(fields[i].place, fields[i].size));
}

// The share of the picture's pixels drawn on, background aside.
inline double inkShare(const QImage& picture) {
    qint64 drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += isBackground(picture.pixel(x, y)) ? 0 : 1;
    return double(drawn) / (qint64(picture.width()) * picture.height());
}

// With CARDAN_SCHEME_SIZE as "800x600" a picture is saved at another size than `usual`.
inline QSize pictureSize(const QSize& usual) {
    const QStringList wh = qEnvironmentVariable("CARDAN_SCHEME_SIZE").split('x');
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : usual;
}

} // namespace cardan::fixtures
