select s.intArtId, a.strArtTitle, s.dtStartDate, s.dtTime, s.strDirId
from tSchedule s left join tArticle a on a.intArtId = s.intArtId
where s.intId = ?
