#pragma once
// The returns-to-stock policies of the stock-document base: goods a customer
// brings back (document type 88) and goods a department hands back (86).

#include "documents/common/StockDocPolicy.h"

StockDocPolicy CustomerReturnPolicy();
StockDocPolicy DepartmentReturnPolicy();
