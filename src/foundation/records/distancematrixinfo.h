#pragma once

// The maps service's distance-matrix reply, read typed: only the first row's
// distances are kept.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "foundation/core/result.h"

namespace simdjson::dom
{
class object;
}
using JsonDomObject = simdjson::dom::object;

class Distance
{
public:
    qint64 value = 0; // metres

    static Result<Distance> fromJson(const JsonDomObject &json);
};

// Read and checked, nothing kept.
class DistanceDuration
{
public:
    static Result<DistanceDuration> fromJson(const JsonDomObject &json);
};

class Element
{
public:
    Distance distance;

    static Result<Element> fromJson(const JsonDomObject &json);
};

class DistanceMatrixInfo
{
public:
    QStringList destinationAddresses;
    QStringList originAddresses;
    QList<Element> elements;

    static Result<DistanceMatrixInfo> fromJson(const JsonDomObject &json);
    // The whole reply text; fails on bad JSON or on a value of the wrong type.
    static Result<DistanceMatrixInfo> fromJsonText(const QByteArray &utf8);
};
