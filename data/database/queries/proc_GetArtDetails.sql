select strArtBody, strArtEmail, strArtHtmlBody, strArtTitle, strArtSubTitle, strArtUrl,
  strAuthorFname, strAuthorLname, strBioInfo, strCategory, strDescHtml, strDescription, strEmail,
  strKeywords, strResourceHtml, strResourceInfo
from tArticle where intArtId = ?
