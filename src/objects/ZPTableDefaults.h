#pragma once

// The defaults that new table objects start from; the table object code
// gives it its cell and frame styles.
struct ZPTableDefaults
{
    ZPTableDefaults();
};
