insert into tArticle (strArtTitle, strArtSubTitle, strCategory, strAuthorFname, strAuthorLname,
  strEmail, strArtUrl, strArtEmail, strBioInfo, strResourceInfo, strResourceHtml, strKeywords,
  strDescription, strDescHtml, strArtBody, strArtHtmlBody)
values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
