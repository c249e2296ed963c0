#pragma once

// The formats a picture of a plot is offered in, by platform: the Windows
// offer (the picture record and metafile bytes below a size limit, and an
// image), the PDF/TIFF offer (the picture record, TIFF and PDF bytes) and
// the plain offer (the picture record and an image). This platform makes
// the plain one.
enum class PictureOffer { Windows, PdfTiff, Plain };
