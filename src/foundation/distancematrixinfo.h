#pragma once

// The maps service's distance-matrix reply, read typed: only the first row's
// distances are kept.

#include "result.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class JsonObject;

class Distance {
public:
    qint64 value = 0; // metres

    static Result<Distance> fromJson(const JsonObject &json);
};

// Read and checked, nothing kept.
class DistanceDuration {
public:
    static Result<DistanceDuration> fromJson(const JsonObject &json);
};

class Element {
public:
    Distance distance;

    static Result<Element> fromJson(const JsonObject &json);
};

class DistanceMatrixInfo {
public:
    QStringList destinationAddresses;
    QStringList originAddresses;
    QList<Element> elements;

    static Result<DistanceMatrixInfo> fromJson(const JsonObject &json);
    // The whole reply text; fails on bad JSON or on a value of the wrong type.
    static Result<DistanceMatrixInfo> fromJsonText(const QByteArray &utf8);
};
